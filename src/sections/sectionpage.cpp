/*
 * Builds one page of the CV wizard from the tables of the CV kind and keeps the host window in
 * step with what its fields hold. The constructor makes decorations, fields and buttons; the
 * buttons come after the fields because they are linked into the tab order behind the last one. A
 * change of text in a field runs FieldChange, which has Complete_monitor swap the section's tick
 * and cross and then marks the document modified. Those indicators, the shared menu and the other
 * pages belong to the host and are reached through m_host. FormActivate and FormDeactivate are a
 * pair: what the first disables, the second enables again.
 */
#include "sections/sectionpage.h"

#include "document/cvdocument.h"
#include "widgets/glyphbutton.h"
#include "widgets/caretmenu.h"
#include "desktop/desktop.h"
#include "widgets/pagehost.h"
#include "pictures/pictures.h"
#include "widgets/selectionlook.h"
#include "spelling/spelling.h"
#include "spelling/spellingfields.h"
#include "widgets/textfields.h"
#include "widgets/contrast.h"
#include "widgets/fonts.h"
#include "kinds/cv/cvkind.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

constexpr int PageWidth = 688;

// buildFields and dashCentres measure these same runs of spaces to find the dashes, so a change
// here has to be made there too.
const QString DateDashes = QStringLiteral("    -            -");

// The gap between a field and its label.
constexpr int LabelGap = 6;
constexpr int TitleHeight = 24;
// Room enough for the longest heading, short of the next one on its line.
constexpr int HeadingWidth = 220;
constexpr int HeadingHeight = 17;

// A suggestion replaces the misspelt word as typing would, within the field's MaxLength.
SpellingFieldHooks spellingHooks(QWidget *w)
{
    // The first function tells how many more characters fit, the second inserts the text. With a
    // limit of 15 and 12 characters counted, 3 are left.
    if (auto *edit = qobject_cast<TEdit *>(w))
        return {[edit] { return edit->MaxLength() - userLength(edit->text()); },
                [edit](const QString &text) { edit->insertUserText(text); }};
    // buildFields makes only TEdit and TMemo, so what is not an edit is a memo.
    auto *memo = qobject_cast<TMemo *>(w);
    return {[memo] { return memo->MaxLength() - memo->countedLength(); },
            [memo](const QString &text) { memo->insertUserText(text); }};
}

// The platform's own menu of a text field.
QMenu *standardMenu(QWidget *w)
{
    // Each call makes a new menu, which the caller has to delete.
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->createStandardContextMenu();
    return static_cast<QPlainTextEdit *>(w)->createStandardContextMenu();
}

} // namespace

// m_fields has a slot for every field of the kind, not just for this section's, so that a field id
// indexes it directly. The slots of other sections stay null.
SectionPage::SectionPage(Section section, PageHost &host, QWidget *parent)
    : WizardPage(parent), m_host(host), m_kind(cvKind()), m_section(section),
      m_fields(size_t(m_kind.fieldCount())), m_checkOrder(m_kind.completenessOrder(section))
{
    const SectionDef &def = m_kind.section(section);
    setObjectName(QLatin1String(def.formName));
    setWindowTitle(QLatin1String(def.caption));
    // Labels and fields take the page's font; what differs says so. Set before the controls
    // are made, it reaches them without a font change each.
    setFont(designFont("MS Sans Serif", 13));

    auto *title = new QLabel(QLatin1String(def.titleText), this);
    title->setObjectName(QLatin1String(def.titleName));
    title->setFont(designFont("Arial", 16, true, true));
    setTextColour(title, clPurple);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Boxes of fixed size: a page not yet shown need not measure its title or headings.
    title->setGeometry(0, 48, PageWidth, TitleHeight);

    buildDecorations();
    buildFields();
    buildButtons();
}

void SectionPage::buildDecorations()
{
    // The headings and rules of all sections stand in shared lists, so each page picks out its
    // own.
    for (const PageHeading &h : m_kind.headings) {
        if (h.section != m_section)
            continue;
        auto *label = new QLabel(QLatin1String(h.text), this);
        label->setObjectName(QLatin1String(h.name));
        label->setFont(designFont("MS Sans Serif", 13, true));
        label->setGeometry(h.left, h.top, HeadingWidth, HeadingHeight);
    }
    for (const PageRule &r : m_kind.rules) {
        if (r.section != m_section)
            continue;
        auto *line = new QFrame(this);
        line->setObjectName(QLatin1String(r.name));
        line->setFrameShape(r.vertical ? QFrame::VLine : QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        // The length runs along the line and the thickness is 2: a length of 200 makes a box of
        // 200 by 2, or of 2 by 200 when vertical.
        if (r.vertical)
            line->setGeometry(r.left, r.top, 2, r.length);
        else
            line->setGeometry(r.left, r.top, r.length, 2);
    }
}

// Labels end at a common distance from their fields, whatever their own width. With a field at 200
// and a label 70 wide, the right edge is 200 - 6 = 194 and the label starts at 124.
void SectionPage::placeLabel(const FieldDef &f, QWidget *field)
{
    auto *label = new QLabel(QLatin1String(f.label), this);
    label->setObjectName(QLatin1String(f.control) + QStringLiteral("_label"));
    // The buddy takes the focus when the label's shortcut key is pressed.
    label->setBuddy(field);
    const QSize size = label->sizeHint();
    const int right = f.left - LabelGap;
    // A label is centred on the height of an edit: for one at 100, 25 high, a label 15 high starts
    // at 105. A memo may be many lines tall, so its label stays near the top.
    const int top = f.kind == FieldKind::Edit ? f.top + (f.height - size.height()) / 2 : f.top + 2;
    label->setGeometry(right - size.width(), top, size.width(), size.height());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    if (f.detail) {
        auto *detail = new QLabel(QLatin1String(f.detail), this);
        detail->setObjectName(QLatin1String(f.control) + QStringLiteral("_detail"));
        detail->setFont(designFont("MS Sans Serif", 11));
        const QSize dsize = detail->sizeHint();
        // The detail goes straight under the label and ends at the same right edge.
        detail->setGeometry(right - dsize.width(), top + size.height(), dsize.width(), dsize.height());
    }
}

// Makes each field from its FieldDef and stores it under its id. The order of sectionFields is
// also the tab order, since each field is linked behind the one made before it.
void SectionPage::buildFields()
{
    QWidget *previous = nullptr;
    for (FieldId id : m_kind.sectionFields(m_section)) {
        const FieldDef &f = m_kind.field(id);
        QWidget *w;
        if (f.kind == FieldKind::Edit) {
            auto *edit = new TEdit(f.maxLength, this);
            // Unlike textEdited, textChanged is not limited to typing, so text set by the program
            // can update the indicators as well.
            connect(edit, &QLineEdit::textChanged, this, [this] { FieldChange(); });
            w = edit;
        } else {
            auto *memo = new TMemo(f.maxLength, f.scrollBar, this);
            connect(memo, &QPlainTextEdit::textChanged, this, [this] { FieldChange(); });
            w = memo;
        }
        w->setObjectName(QLatin1String(f.control));
        w->setGeometry(f.left, f.top, f.width, f.height);
        w->setToolTip(QLatin1String(f.hint));
        w->setAccessibleDescription(QLatin1String(f.hint));
        // The name a field's notice gives it ("Phone No. holds at most 15 characters").
        w->setProperty("fieldName", accessibleNameOf(f));
        showInactiveSelection(w);
        if (f.popupMenu) {
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            // The host's one menu serves all these fields, so it is given the spelling items for
            // the clicked field just before it opens.
            connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint &pos) {
                addSpellingItems(m_host.popupMenu(), w, pos);
                m_host.popupMenu()->popup(contextMenuGlobalPos(w, pos));
            });
        } else if (f.spellCheck) {
            // The fields that keep the platform's menu get the spelling items in it, as the others
            // get them in the shared one.
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            markPlatformMenu(w);
            connect(w, &QWidget::customContextMenuRequested, this, [w](const QPoint &pos) {
                // popup returns at once, while the menu is still open, so the menu cannot be
                // deleted here. One is made for each request and deletes itself on closing.
                QMenu *menu = standardMenu(w);
                menu->setObjectName(QStringLiteral("StandardPopup"));
                menu->setAttribute(Qt::WA_DeleteOnClose);
                addSpellingItems(menu, w, pos);
                menu->popup(contextMenuGlobalPos(w, pos));
            });
        }
        if (f.spellCheck)
            attachSpelling(w, spellingHooks(w));
        // The names of the writer's own people and places: their words are the document's own,
        // and are not marked anywhere in it.
        if (f.ownWords) {
            // The field's id names the source, so that each field's words are handed over under a
            // key of their own. The lambda holds the key by value because it outlives this loop.
            const QString source = QString::number(int(id));
            auto ownWords = [source](const QString &text) { Spelling::instance().setOwnWords(source, text); };
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                connect(edit, &QLineEdit::textChanged, this, ownWords);
        }
        if (f.label)
            placeLabel(f, w);
        w->setAccessibleName(accessibleNameOf(f));
        if (previous)
            setTabOrder(previous, w);
        previous = w;
        m_fields[static_cast<int>(id)] = w;
    }

    // Only the page that holds the first part of the date gets a dash rectangle. Elsewhere
    // m_dashRect stays null, which is how paintEvent and dashCentres know that there is nothing to
    // draw or measure.
    if (m_kind.dateParts && m_kind.field((*m_kind.dateParts)[0]).section == m_section) {
        // The dashes of a date typed in parts, over the gaps between the three edits. They are
        // painted, not a label, so that assistive technology, which names the three edits,
        // does not read them out as text.
        const QFontMetrics fm(font());
        const FieldDef &day = m_kind.field((*m_kind.dateParts)[0]);
        const FieldDef &month = m_kind.field((*m_kind.dateParts)[1]);
        const int gapCentre = (day.left + day.width + month.left) / 2;
        // Moves the text left by its leading spaces and half a dash, so that the first dash is
        // centred in the gap. With the day at 100, 30 wide, and the month at 150, the centre is
        // 140; spaces 16 wide and a dash of 4 give 140 - 16 - 2 = 122. The second dash falls where
        // the string's own spacing puts it.
        const int left = gapCentre - fm.horizontalAdvance(QStringLiteral("    ")) - fm.horizontalAdvance(QLatin1Char('-')) / 2;
        const QSize size = fm.size(Qt::TextSingleLine, DateDashes);
        m_dashRect = QRect(left, day.top + (day.height - size.height()) / 2, size.width(), size.height());
    }
}

// Finds the middle of each dash, in page coordinates, by measuring the text before it in the font
// that paintEvent draws with. A rectangle starting at 122, with spaces 16 wide and a dash of 4,
// gives 122 + 16 + 2 = 140 for the first.
QList<int> SectionPage::dashCentres() const
{
    if (m_dashRect.isNull())
        return {};
    const QFontMetrics fm(font());
    const int dash = fm.horizontalAdvance(QLatin1Char('-')) / 2;
    return {m_dashRect.left() + fm.horizontalAdvance(QStringLiteral("    ")) + dash,
            m_dashRect.left() + fm.horizontalAdvance(QStringLiteral("    -            ")) + dash};
}

void SectionPage::paintEvent(QPaintEvent *event)
{
    // The page paints itself first, so that the dashes end up on top.
    WizardPage::paintEvent(event);
    if (m_dashRect.isNull())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(m_dashRect, Qt::AlignLeft | Qt::AlignVCenter, DateDashes);
}

// Every page gets a back button. The forward button is Finish on the last section and Next on the
// others, so a page sets either BuildCv_button or Next_button, not both.
void SectionPage::buildButtons()
{
    const bool first = int(m_section) == 0;
    const bool last = int(m_section) == m_kind.sectionCount() - 1;
    const QFont buttonFont = designFont("MS Sans Serif", 11);

    Prev_button = new GlyphButton(this);
    Prev_button->setObjectName(QStringLiteral("Prev_button"));
    Prev_button->setText(QStringLiteral("&Back"));
    Prev_button->setToolTip(first ? QStringLiteral("Move Back To The Start Screen")
                                  : QStringLiteral("Move To Previous CV Section"));
    Prev_button->setGlyph(first ? backArrowPicture() : sheetBackPicture());
    Prev_button->setGlyphPosition(GlyphButton::GlyphLeft);
    Prev_button->setGeometry(192, 376, 80, 25);
    Prev_button->setFont(buttonFont);
    connect(Prev_button, &QPushButton::clicked, this, [this] { runHandler([this] { Prev_buttonClick(); }); });

    GlyphButton *forward = new GlyphButton(this);
    forward->setGeometry(416, 376, 80, 25);
    forward->setFont(buttonFont);
    forward->setGlyphPosition(GlyphButton::GlyphRight);
    if (last) {
        BuildCv_button = forward;
        forward->setObjectName(QStringLiteral("BuildCv_button"));
        forward->setText(QStringLiteral("&Finish"));
        forward->setToolTip(QStringLiteral("Build The HTML CV Document"));
        forward->setGlyph(finishPicture());
        // Starts disabled; Monitor_build_button later sets it from the host's buildCvEnabled.
        forward->setEnabled(false);
        connect(forward, &QPushButton::clicked, this, [this] { runHandler([this] { finishClick(); }); });
    } else {
        Next_button = forward;
        forward->setObjectName(QStringLiteral("Next_button"));
        forward->setText(QStringLiteral("&Next"));
        forward->setToolTip(QStringLiteral("Move To Next CV Section"));
        forward->setGlyph(sheetNextPicture());
        connect(forward, &QPushButton::clicked, this, [this] { runHandler([this] { Next_buttonClick(); }); });
    }

    // Tab leads from the last field to the forward button and only then to Back, though Back was
    // made first. The section must have at least one field, or back() has nothing to give.
    QWidget *lastField = m_fields[static_cast<int>(m_kind.sectionFields(m_section).back())];
    setTabOrder(lastField, forward);
    setTabOrder(forward, Prev_button);
}

// Null for a field of another section. edit and memo pass that null on, and also give null when
// the field is of the other kind.
QWidget *SectionPage::field(FieldId id) const
{
    return m_fields[static_cast<int>(id)];
}

TEdit *SectionPage::edit(FieldId id) const
{
    return qobject_cast<TEdit *>(field(id));
}

TMemo *SectionPage::memo(FieldId id) const
{
    return qobject_cast<TMemo *>(field(id));
}

// Only the fields in m_checkOrder count, and the first empty one ends the check. The casts rely on
// isMemo agreeing with the kind of widget that buildFields made.
bool SectionPage::isComplete() const
{
    // Emptiness needs neither the text nor the lines: a memo is empty exactly when it has no lines.
    for (FieldId id : m_checkOrder) {
        QWidget *w = field(id);
        const bool empty = m_kind.isMemo(id) ? static_cast<TMemo *>(w)->isEmptyText()
                                      : static_cast<TEdit *>(w)->text().isEmpty();
        if (empty)
            return false;
    }
    return true;
}

// Unlike isComplete, this goes through every field of the section and does not stop at the first
// empty one, because the hint lists them all.
QStringList SectionPage::emptyFieldNames() const
{
    QStringList names;
    for (FieldId id : sectionFields(m_section)) {
        QWidget *w = field(id);
        const bool empty = isMemo(id) ? static_cast<TMemo *>(w)->isEmptyText()
                                      : static_cast<TEdit *>(w)->text().isEmpty();
        if (empty)
            names << accessibleNameOf(fieldDef(id));
    }
    return names;
}

void SectionPage::Complete_monitor()
{
    GlyphButton *cross = m_host.crossButton(m_section);
    GlyphButton *tick = m_host.tickButton(m_section);
    // The cross names what is missing under its hint, for the mouse and for screen readers.
    const SectionDef &def = sectionDef(m_section);
    const QString missing = emptyFieldsLine(emptyFieldNames());
    const QString hint = missing.isEmpty() ? QLatin1String(def.crossHint)
                                           : QLatin1String(def.crossHint) + QLatin1Char('\n') + missing;
    // This runs at each change of text, so a hint that is still right is not set again.
    if (cross->toolTip() != hint) {
        cross->setToolTip(hint);
        cross->setAccessibleDescription(QStringLiteral("Section incomplete. ") + hint);
    }
    // Tick and cross are switched together, so that one of them shows at a time. FieldChange reads
    // the section's state back from the tick.
    if (isComplete()) {
        tick->setVisible(true);
        cross->setVisible(false);
    } else {
        cross->setVisible(true);
        tick->setVisible(false);
    }
    m_host.UpdateBuildButton();
    m_host.refreshPreview();
}

void SectionPage::FieldChange()
{
    // The tick is the only record of the earlier state, so it has to be read before
    // Complete_monitor changes it. isHidden looks at the tick's own flag, whether or not its
    // window is on screen.
    const bool wasComplete = !m_host.tickButton(m_section)->isHidden();
    Complete_monitor();
    // The indicator that swapped is not where the writer is: the change is said on the field.
    const bool complete = !m_host.tickButton(m_section)->isHidden();
    if (complete != wasComplete) {
        QWidget *typed = QApplication::focusWidget();
        // A change that comes while the focus is outside this page's fields is not announced. The
        // null test is needed because the slots of other sections are null, and a missing focus
        // widget would match them.
        if (typed && std::find(m_fields.begin(), m_fields.end(), typed) != m_fields.end())
            announceOnField(typed, QLatin1String(sectionDef(m_section).buttonCaption)
                                       + (complete ? QStringLiteral(": complete") : QStringLiteral(": incomplete")));
    }
    m_host.MarkModified();
    afterChange();
}

// Called when the page becomes the current one. The section's menu item, tick and cross stay
// disabled until FormDeactivate.
void SectionPage::FormActivate()
{
    beforeActivate();
    GlyphButton *cross = m_host.crossButton(m_section);
    GlyphButton *tick = m_host.tickButton(m_section);
    m_host.viewItem(m_section)->setEnabled(false);
    m_host.SetSectionGlyph(cross, cross->glyph(), QStringLiteral("mask"));
    m_host.SetSectionGlyph(tick, tick->glyph(), QStringLiteral("mask"));
    cross->setEnabled(false);
    tick->setEnabled(false);
}

void SectionPage::FormDeactivate()
{
    // Brings tick, cross and hint up to date with the fields before the two are enabled again.
    Complete_monitor();
    GlyphButton *cross = m_host.crossButton(m_section);
    GlyphButton *tick = m_host.tickButton(m_section);
    m_host.viewItem(m_section)->setEnabled(true);
    m_host.SetSectionGlyph(cross, cross->glyph(), QStringLiteral("resetcross"));
    m_host.SetSectionGlyph(tick, tick->glyph(), QStringLiteral("resettick"));
    cross->setEnabled(true);
    tick->setEnabled(true);
}

void SectionPage::Prev_buttonClick()
{
    // The first section has none before it, so it goes back to the start page.
    m_host.ShowPage(int(m_section) == 0 ? m_host.startPage()
                                 : m_host.sectionPage(Section(int(m_section) - 1)));
    m_host.BackupCV();
}

// Adds 1 without an upper check: buildButtons connects this only on pages that are not the last
// section.
void SectionPage::Next_buttonClick()
{
    m_host.ShowPage(m_host.sectionPage(Section(int(m_section) + 1)));
    m_host.BackupCV();
}

SectionPage *makeSectionPage(Section section, PageHost &host, QWidget *parent)
{
    // Without a default case, a compiler can warn when a section added to the enum is not handled
    // here. The null below covers values outside the enum.
    switch (section) {
    case Section::Profile:
        return new TProfile_unit(host, parent);
    case Section::Personal:
        return new TPersonal_unit(host, parent);
    case Section::Education:
        return new TEducation_unit(host, parent);
    case Section::Experience:
        return new TExperience_unit(host, parent);
    case Section::Interests:
        return new TInterests_unit(host, parent);
    case Section::References:
        return new TReferences_unit(host, parent);
    }
    return nullptr;
}

// Needs BuildCv_button, which buildButtons makes only for the last section, so this page's section
// has to stay the last.
void TReferences_unit::Monitor_build_button()
{
    BuildCv_button->setEnabled(m_host.buildCvEnabled());
}

void TReferences_unit::BuildCv_buttonClick()
{
    m_host.BuildCv_buttonClick();
}
