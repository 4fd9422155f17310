#include "desktop/qtdesktop.h"

#include "desktop/browsers.h"
#include "desktop/filedialogsize.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace {

QString captionOf(MessageType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    }
    return {};
}

QMessageBox::Icon iconOf(MessageType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

ModalResult QtDesktop::messageDlg(const QString &text, MessageType type, MessageButtons buttons)
{
    return messageDlgDetails(text, QString(), type, buttons);
}

ModalResult QtDesktop::messageDlgDetails(const QString &text, const QString &details, MessageType type,
                                         MessageButtons buttons)
{
    QMessageBox box(iconOf(type), captionOf(type), text, QMessageBox::NoButton, ownerOnTop());
    // Qt shows them under "Show Details...", in a field whose text can be selected and copied.
    if (!details.isEmpty())
        box.setDetailedText(details);
    // The buttons that answer mrYes and mrNo in a box of named buttons.
    QAbstractButton *yesButton = nullptr;
    QAbstractButton *noButton = nullptr;
    if (buttons == mbYesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons == mbRecovery) {
        yesButton = box.addButton(QStringLiteral("&Recover"), QMessageBox::AcceptRole);
        noButton = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
        QPushButton *later = box.addButton(QStringLiteral("&Later"), QMessageBox::RejectRole);
        box.setDefaultButton(later);
        box.setEscapeButton(later);
    } else if (buttons == mbOverwrite) {
        yesButton = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::DestructiveRole);
        noButton = box.addButton(QStringLiteral("Save &As..."), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
    } else if (buttons == mbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    const int answer = box.exec();
    QAbstractButton *clicked = box.clickedButton();
    restoreOwner();
    if (buttons == mbOK)
        return mrOK;
    if (buttons == mbRecovery || buttons == mbOverwrite)
        return clicked && clicked == yesButton ? mrYes : clicked && clicked == noButton ? mrNo : mrCancel;
    if (buttons == mbYesNoCancel)
        return answer == QMessageBox::Yes ? mrYes : answer == QMessageBox::No ? mrNo : mrCancel;
    return answer == QMessageBox::Yes ? mrYes : mrNo;
}

void QtDesktop::messageBeep(MessageSound)
{
    // The desktop has one bell; the question sound and the default beep both ring it.
    QApplication::beep();
}

bool QtDesktop::execute(FileDialog &dlg)
{
    QFileDialog fd(ownerOnTop(), dlg.Title);
    fd.setOption(QFileDialog::DontUseNativeDialog, true);
    fd.setOption(QFileDialog::DontConfirmOverwrite, !dlg.OverwritePrompt);
    fd.setAcceptMode(dlg.kind == FileDialog::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog accepts a name that does not exist: the failure shows when the file is read.
    fd.setFileMode(QFileDialog::AnyFile);
    fd.setNameFilter(dlg.Filter);
    fd.setSizeGripEnabled(true);
    fitFileDialog(fd);
    QString ext = dlg.DefaultExt;
    if (ext.startsWith(QStringLiteral("*.")))
        ext = ext.mid(2);
    fd.setDefaultSuffix(ext);
    if (!dlg.FileName.isEmpty()) {
        const QFileInfo fi(dlg.FileName);
        if (fi.isAbsolute())
            fd.setDirectory(fi.absolutePath());
        fd.selectFile(fi.fileName());
    } else {
        fd.setDirectory(QDir::currentPath());
    }
    // The first type is the one chosen, whatever the name: for a CV that is .RSQ, the type the
    // desktop knows a CV by (a *.txt name makes it plain text there).
    if (!fd.nameFilters().isEmpty())
        fd.selectNameFilter(fd.nameFilters().first());
    // Qt's own dialog lays its parts out on a grid: each choice is a row of its own below the
    // file type, its label's access key reaching the box.
    QList<QComboBox *> choiceBoxes;
    if (auto *grid = qobject_cast<QGridLayout *>(fd.layout())) {
        for (const FileDialogChoice &choice : std::as_const(dlg.Choices)) {
            const int row = grid->rowCount();
            auto *label = new QLabel(choice.Caption, &fd);
            auto *box = new QComboBox(&fd);
            box->addItems(choice.Items);
            box->setCurrentIndex(std::clamp(choice.Selected, 0, int(choice.Items.size()) - 1));
            label->setBuddy(box);
            grid->addWidget(label, row, 0);
            grid->addWidget(box, row, 1);
            choiceBoxes << box;
        }
    }
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
        return false;
    for (qsizetype i = 0; i < choiceBoxes.size(); ++i)
        dlg.Choices[i].Selected = choiceBoxes[i]->currentIndex();
    dlg.FileName = QDir::toNativeSeparators(QFileInfo(fd.selectedFiles().first()).absoluteFilePath());
    return true;
}

OpenResult QtDesktop::shellOpen(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return QFileInfo(fi.absolutePath()).isDir() ? OpenResult::FileNotFound : OpenResult::PathNotFound;
    if (!fi.isReadable())
        return OpenResult::AccessDenied;
    try {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        switch (browsingLack(systemBrowsingProbe())) {
        case BrowsingLack::Opener: return OpenResult::NoOpener;
        case BrowsingLack::Browser: return OpenResult::NoBrowser;
        case BrowsingLack::Nothing: break;
        }
#endif
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath())))
            return OpenResult::NoAssociation;
    } catch (const std::bad_alloc &) {
        return OpenResult::OutOfMemory;
    }
    return OpenResult::Opened;
}

QString QtDesktop::currentDir() const
{
    return QDir::currentPath();
}

bool QtDesktop::setCurrentDir(const QString &dir)
{
    return QDir::setCurrent(dir);
}

void QtDesktop::showErrorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Resmora"), text, QMessageBox::Ok, ownerOnTop());
    box.exec();
    restoreOwner();
}

QWidget *QtDesktop::ownerOnTop() const
{
    // A box parented to the main window while a modal window (About, another box) is up would open
    // beneath that window, unseen, and could be answered blind: it goes above the top one.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return m_owner;
}

void QtDesktop::restoreOwner()
{
    // The focus goes back to the window the box came from, as soon as the box has closed.
    if (m_owner && m_owner->isVisible())
        m_owner->activateWindow();
}
