#include "shell/startscreen.h"

#include "widgets/glyphbutton.h"
#include "widgets/caretmenu.h"
#include "desktop/desktop.h"
#include "shell/image.h"
#include "widgets/pagehost.h"
#include "pictures/pictures.h"
#include "widgets/selectionlook.h"
#include "widgets/contrast.h"
#include "widgets/fonts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>


const char *const TStart_unit::WelcomeText[11] = {
    "To start composing your CV click on the \"Start Writing CV\" button which is located below. You can then "
    "fill out ",
    "the text areas of the program and use the \"Next\" and \"Back\" buttons to navigate through each section.",
    "",
    "You can jump to a particular CV section by using the link buttons in the top toolbar. The red cross next to "
    "the ",
    "button indicates that the section is incomplete. Once you have completed a section, this cross will change "
    "to ",
    "a green tick.",
    "",
    "When all the CV sections are complete, the \"Build CV\" button located in the bottom toolbar will become ",
    "active. Use this button  to make the final CV document.",
    "",
    "If you require any further assistance use the help and example sections of the program.",
};

TStart_unit::TStart_unit(PageHost &host, QWidget *parent) : WizardPage(parent), m_host(host)
{
    setObjectName(QStringLiteral("Start_unit"));
    setWindowTitle(QStringLiteral("Start Screen"));

    Title_label = new QLabel(QStringLiteral("Welcome To "), this);
    Title_label->setObjectName(QStringLiteral("Title_label"));
    Title_label->setFont(designFont("MS Sans Serif", 16, true));
    setTextColour(Title_label, clPurple);
    Title_label->setGeometry(8, 48, 104, 20);

    Title_image = new Picture([] { return titlePicture(); }, this);
    Title_image->setObjectName(QStringLiteral("Title_image"));
    Title_image->setGeometry(22, 72, 641, 49);
    Title_image->setAccessibleName(QStringLiteral("Resmora"));

    version_label = new QLabel(QStringLiteral("Version 2.0"), this);
    version_label->setObjectName(QStringLiteral("version_label"));
    version_label->setFont(designFont("MS Sans Serif", 13));
    setTextColour(version_label, clPurple);
    version_label->setGeometry(608, 128, 66, 16);

    // The button comes first in Tab order, so it has the focus when the page becomes active.
    Start_writing_button = new GlyphButton(this);
    Start_writing_button->setObjectName(QStringLiteral("Start_writing_button"));
    Start_writing_button->setToolTip(QStringLiteral("Move To The First Section Of The CV"));
    Start_writing_button->setGlyph(pencilPicture());
    Start_writing_button->setFont(designFont("MS Sans Serif", 11));
    Start_writing_button->setGeometry(280, 376, 121, 25);
    Start_writing_button->setDefault(true);
    connect(Start_writing_button, &QPushButton::clicked, this,
            [this] { runHandler([this] { Start_writing_buttonClick(); }); });

    Title_Memo = new QPlainTextEdit(this);
    Title_Memo->setObjectName(QStringLiteral("Title_Memo"));
    // The text takes the focus, so assistive technology needs a name to announce it by.
    Title_Memo->setAccessibleName(QStringLiteral("Welcome To Resmora"));
    Title_Memo->setReadOnly(true);
    // Read only, but the keys move a caret through it, which shows where the focus is.
    Title_Memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A pixel smaller than designed: the substitute family runs wider, and each line of the
    // welcome text must fit the memo's width as it was laid out.
    Title_Memo->setFont(designFont("MS Sans Serif", 12));
    Title_Memo->setGeometry(22, 168, 641, 185);
    Title_Memo->setFrameShape(QFrame::NoFrame);
    Title_Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Title_Memo->viewport()->setCursor(Qt::ArrowCursor);
    QPalette pal = Title_Memo->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    Title_Memo->setPalette(pal);
    setTextColour(Title_Memo, clMaroon);
    showInactiveSelection(Title_Memo);
    setStartCaption(QStringLiteral("Start Writing CV"));
    Title_Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Title_Memo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_host.popupMenu()->popup(contextMenuGlobalPos(Title_Memo, pos)); });
    setTabOrder(Start_writing_button, Title_Memo);
}

// The welcome text names the button by its caption, so it follows the caption: after Open it
// points at "Continue CV" rather than a button that is no longer there.
void TStart_unit::setStartCaption(const QString &caption)
{
    Start_writing_button->setText(caption);
    QStringList lines;
    for (const char *line : WelcomeText)
        lines << QLatin1String(line);
    lines[0].replace(QStringLiteral("\"Start Writing CV\""), QLatin1Char('"') + caption + QLatin1Char('"'));
    if (Title_Memo->toPlainText() != lines.join(QLatin1Char('\n')))
        Title_Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TStart_unit::FormActivate()
{
    m_host.startScreenItem()->setEnabled(false);
}

void TStart_unit::FormDeactivate()
{
    m_host.startScreenItem()->setEnabled(true);
}

void TStart_unit::Start_writing_buttonClick()
{
    m_host.ShowPage(m_host.sectionPage(Section::Profile));
}
