#pragma once
// A section page of the CV wizard, built from the kind's tables: title, labels, fields, headings and
// rule lines, Back and Next (Finish on the last page), completeness and the page's steps.
#include "kinds/cv/cvfields.h"
#include "widgets/wizardpage.h"

#include <array>
#include <vector>

class QLabel;
class PageHost;
class GlyphButton;
class TEdit;
class TMemo;

class SectionPage : public WizardPage {
    Q_OBJECT
public:
    SectionPage(Section section, PageHost &host, QWidget *parent = nullptr);

    Section section() const { return m_section; }
    QWidget *field(FieldId id) const;
    TEdit *edit(FieldId id) const;
    TMemo *memo(FieldId id) const;

    // Shows the section's tick when no field is empty, its cross otherwise, then updates Build CV.
    void Complete_monitor();
    void FormActivate() override;
    void FormDeactivate() override;
    // Runs after every change of one of the page's fields.
    void FieldChange();
    void Prev_buttonClick();
    void Next_buttonClick();

    // Where the two dashes of the date of birth are painted (their centres), on the Personal
    // Details page; none elsewhere.
    QList<int> dashCentres() const;

    GlyphButton *Prev_button = nullptr;
    GlyphButton *Next_button = nullptr;     // not on the References page
    GlyphButton *BuildCv_button = nullptr;  // Finish, only on the References page

protected:
    void paintEvent(QPaintEvent *event) override;
    PageHost &m_host;

private:
    void buildFields();
    void buildDecorations();
    void buildButtons();
    void placeLabel(const FieldDef &f, QWidget *field);
    bool isComplete() const;
    // The names of the page's empty fields, in Tab order.
    QStringList emptyFieldNames() const;
    virtual void beforeActivate() {}
    virtual void afterChange() {}
    virtual void finishClick() {}

    const DocumentKind &m_kind;
    Section m_section;
    // The page's fields by FieldId; null for the other pages' fields.
    std::vector<QWidget *> m_fields;
    // The page's fields in the order completeness tests them, worked out once.
    std::vector<FieldId> m_checkOrder;
    QRect m_dashRect;
};

class TProfile_unit : public SectionPage {
    Q_OBJECT
public:
    static constexpr Section PageSection = Section::Profile;
    TProfile_unit(PageHost &host, QWidget *parent = nullptr) : SectionPage(PageSection, host, parent) {}
};

class TPersonal_unit : public SectionPage {
    Q_OBJECT
public:
    static constexpr Section PageSection = Section::Personal;
    TPersonal_unit(PageHost &host, QWidget *parent = nullptr) : SectionPage(PageSection, host, parent) {}
};

class TEducation_unit : public SectionPage {
    Q_OBJECT
public:
    static constexpr Section PageSection = Section::Education;
    TEducation_unit(PageHost &host, QWidget *parent = nullptr) : SectionPage(PageSection, host, parent) {}
};

class TExperience_unit : public SectionPage {
    Q_OBJECT
public:
    static constexpr Section PageSection = Section::Experience;
    TExperience_unit(PageHost &host, QWidget *parent = nullptr) : SectionPage(PageSection, host, parent) {}
};

class TInterests_unit : public SectionPage {
    Q_OBJECT
public:
    static constexpr Section PageSection = Section::Interests;
    TInterests_unit(PageHost &host, QWidget *parent = nullptr) : SectionPage(PageSection, host, parent) {}
};

class TReferences_unit : public SectionPage {
    Q_OBJECT
public:
    static constexpr Section PageSection = Section::References;
    TReferences_unit(PageHost &host, QWidget *parent = nullptr) : SectionPage(PageSection, host, parent) {}
    // Keeps Finish in step with the main window's Build CV button.
    void Monitor_build_button();
    void BuildCv_buttonClick();

private:
    void beforeActivate() override { Monitor_build_button(); }
    void afterChange() override { Monitor_build_button(); }
    void finishClick() override { BuildCv_buttonClick(); }
};

// A new page of the section's own class.
SectionPage *makeSectionPage(Section section, PageHost &host, QWidget *parent);
