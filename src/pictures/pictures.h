#pragma once
// Every picture of the program, drawn in code with QPainter: no image files and no SVG.
//
// Each picture is drawn on first use and kept; later calls hand out copies of the kept image.
// A QGuiApplication must exist before the first call, because the lettering needs the font
// database and QPixmap needs the GUI platform.
//
// Unless said otherwise a picture has a transparent background. Sizes are in logical pixels; a
// picture is drawn at a scale of device pixels per logical pixel, by default the screens' ratio,
// and carries that ratio, so that it stays sharp on dense screens.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <functional>

// The highest device pixel ratio among the screens (1 without a GUI application).
qreal pictureScale();

// The section indicators of the top toolbar.
QPixmap crossPicture(qreal scale = pictureScale()); // red diagonal cross, 17 x 14
QPixmap tickPicture(qreal scale = pictureScale());  // green check mark, 19 x 19

// The black and white form that a disabled section button shows. Every pixel that is not fully
// transparent becomes black when its brightness is below the threshold and white otherwise; its
// alpha is kept, so the background stays transparent. The threshold sits high, as for a
// monochrome bitmap: only near-white parts (paper, highlights) stay white, every colour turns black.
QPixmap monochrome(const QPixmap &picture);
QImage monochrome(const QImage &picture);
constexpr int MonochromeThreshold = 200; // qGray() of a pixel, 0..255

// The greyed form a picture takes on a disabled control, in the colours of its palette: the
// darkest parts take `ink` (the disabled text colour), lighter parts shade towards `paper` (the
// control's face) without reaching it, and alpha is kept. So the picture fades as the caption
// does and keeps its shape on a light face as on a dark one.
QImage greyed(const QImage &picture, const QColor &ink, const QColor &paper);
QPixmap greyed(const QPixmap &picture, const QColor &ink, const QColor &paper);

// Glyphs of the section pages' buttons.
// Back on the first page: a blue arrow pointing left, 20 x 19.
QPixmap backArrowPicture(qreal scale = pictureScale());
// A sheet of paper with a blue arrow pointing left, 20 x 19.
QPixmap sheetBackPicture(qreal scale = pictureScale());
// A sheet of paper with a blue arrow pointing right, 20 x 19.
QPixmap sheetNextPicture(qreal scale = pictureScale());
// A blue arrow pointing right at a sheet marked "CV", with a pencil, 30 x 19.
QPixmap finishPicture(qreal scale = pictureScale());

// The start screen's "Start Writing CV" button, 16 x 16.
QPixmap pencilPicture(qreal scale = pictureScale());

// The product name in decorative lettering: the start screen's title (641 x 49) and the
// About dialog's (385 x 33). The lettering keeps clear of the edges.
QPixmap titlePicture(qreal scale = pictureScale());
QPixmap aboutTitlePicture(qreal scale = pictureScale());

// Pictures of the File, Edit and Help menu items, 16 x 16 (with a 32 x 32 form for dense screens).
// Scoped, so that names such as Copy and Delete cannot clash with anything else.
enum class MenuPicture {
    NewCV,
    OpenCV,
    SaveCV,
    SaveCVAs,
    Exit,
    Undo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    Help,
    Examples,
    About,
};
constexpr int MenuPictureCount = int(MenuPicture::About) + 1;
QIcon menuIcon(MenuPicture which);

// The program's icon, a sheet marked "CV" with a pencil, drawn at any size it is asked for; it
// names these sizes as its own, for those who pick from a list.
constexpr int ApplicationIconSizes[] = {16, 32, 48, 64, 128, 256};
QIcon applicationIcon();
// The same icon for the windows' title bars and task lists. X sends every size a window icon
// offers to the window manager as it is mapped, drawn beforehand: the largest are left to the
// desktop entry's installed icons, which the desktop finds by the program's name.
constexpr int WindowIconSizes[] = {16, 24, 32, 48, 64, 128};
QIcon applicationWindowIcon();
// The icon as a square image of size pixels, as the desktop's PNG icons are made.
QImage applicationIconImage(int size);
// The icon as drawn when the program was built, at the sizes built in, null at any other size.
// Drawing the window icon's sizes takes longer than building the rest of the main window: a program
// that carries them gives them here, and the icon is drawn only at the sizes it does not carry.
using BuiltIcons = QImage (*)(int side);
void useBuiltIcons(BuiltIcons built);

// An icon that make() gives when it is first painted or measured, not before.
QIcon deferredIcon(std::function<QIcon()> make);
