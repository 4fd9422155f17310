#pragma once
// The start screen: the welcome page shown first, which leads into the first CV section.
#include "widgets/wizardpage.h"

class PageHost;
class QLabel;
class QPlainTextEdit;
class GlyphButton;
class Picture;

class TStart_unit : public WizardPage {
    Q_OBJECT
public:
    explicit TStart_unit(PageHost &host, QWidget *parent = nullptr);

    void FormActivate() override;
    void FormDeactivate() override;
    void Start_writing_buttonClick();
    // Sets the button's caption and the welcome text's mention of it.
    void setStartCaption(const QString &caption);

    QLabel *Title_label;
    Picture *Title_image;
    QLabel *version_label;
    QPlainTextEdit *Title_Memo;
    GlyphButton *Start_writing_button;

    static const char *const WelcomeText[11];

private:
    PageHost &m_host;
};
