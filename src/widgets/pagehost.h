#pragma once
// What the pages need of the main window: the section indicators and View items, the Build CV
// rule and command, the preview, the document state, the backup, page navigation and the Edit
// pop-up menu.
#include "kinds/cv/cvfields.h"

#include <QPixmap>
#include <QString>

class GlyphButton;
class QAction;
class QMenu;
class WizardPage;

class PageHost {
public:
    virtual ~PageHost() = default;
    virtual GlyphButton *crossButton(Section s) = 0;
    virtual GlyphButton *tickButton(Section s) = 0;
    virtual QAction *viewItem(Section s) = 0;
    virtual void SetSectionGlyph(GlyphButton *Button, const QPixmap &Glyph, const QString &Mode) = 0;
    virtual void UpdateBuildButton() = 0;
    // Shows a change of the document, typed or loaded, in the preview while it is open.
    virtual void refreshPreview() = 0;
    virtual bool buildCvEnabled() const = 0;
    virtual void BuildCv_buttonClick() = 0;
    virtual void MarkModified() = 0;
    virtual void BackupCV() = 0;
    virtual void ShowPage(WizardPage *page) = 0;
    virtual WizardPage *startPage() = 0;
    virtual WizardPage *sectionPage(Section s) = 0;
    virtual QMenu *popupMenu() = 0;
    virtual QAction *startScreenItem() = 0;
};
