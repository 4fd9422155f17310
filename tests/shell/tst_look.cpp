// How the windows look to a user, in a light and in a dark palette: readable text colours,
// disabled pictures greyed and still visible, inactive selections, the focus in the welcome text,
// and memos that show whole lines.
#include "shell/aboutdialog.h"
#include "appfixture.h"
#include "widgets/glyphbutton.h"
#include "shell/mainscreen.h"
#include "sections/sectionpage.h"
#include "widgets/selectionlook.h"
#include "shell/startscreen.h"
#include "shell/startup.h"
#include "widgets/textfields.h"
#include "widgets/contrast.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

namespace {

QPalette lightPalette()
{
    return QApplication::style()->standardPalette();
}

// A dark palette as desktops offer one.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(42, 42, 42), disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(75, 75, 75));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(30, 30, 30));
    p.setColor(QPalette::Shadow, Qt::black);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    return p;
}

QPalette paletteNamed(const QString &name)
{
    return name == "dark" ? darkPalette() : lightPalette();
}

// The pixels a button's picture covers, and what lies under them.
struct GlyphPixels {
    QList<QRgb> shown, under;
};

GlyphPixels glyphPixels(GlyphButton *button)
{
    const QPixmap glyph = button->glyph();
    const QImage with = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QPixmap blank(glyph.size());
    blank.setDevicePixelRatio(glyph.devicePixelRatio());
    blank.fill(Qt::transparent);
    button->setGlyph(blank);
    const QImage without = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    button->setGlyph(glyph);
    GlyphPixels pixels;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                pixels.shown << with.pixel(x, y);
                pixels.under << without.pixel(x, y);
            }
    return pixels;
}

int countColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) == colour.toRgb() ? 1 : 0;
    return n;
}

} // namespace

class TestLook : public QObject {
    Q_OBJECT
    AppFixture app;
    bool m_started = false;

    void startWith(const QPalette &palette)
    {
        QApplication::setPalette(palette);
        app.start();
        m_started = true;
    }

private slots:
    void cleanup()
    {
        if (m_started)
            app.stop();
        m_started = false;
        QApplication::setPalette(lightPalette());
    }

    void contrastRatios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(128, 0, 128) << QColor(128, 0, 128) << 1.0;
        QTest::newRow("grey 119 on white") << QColor(119, 119, 119) << QColor(Qt::white) << 4.48;
        QTest::newRow("purple on light grey") << clPurple << QColor(239, 239, 239) << 8.19;
        QTest::newRow("purple on dark grey") << clPurple << QColor(53, 53, 53) << 1.30;
        QTest::newRow("maroon on dark grey") << clMaroon << QColor(53, 53, 53) << 1.12;
    }
    void contrastRatios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
        QCOMPARE(contrastRatio(a, b), contrastRatio(b, a));
    }

    // The described colour where it can be read; otherwise a lighter or darker shade of its hue.
    void readableShades_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        QTest::newRow("purple on light") << clPurple << QColor(239, 239, 239) << true;
        QTest::newRow("maroon on white") << clMaroon << QColor(Qt::white) << true;
        QTest::newRow("purple on dark") << clPurple << QColor(53, 53, 53) << false;
        QTest::newRow("maroon on dark") << clMaroon << QColor(42, 42, 42) << false;
        QTest::newRow("maroon on black") << clMaroon << QColor(Qt::black) << false;
        QTest::newRow("pale yellow on white") << QColor(250, 240, 150) << QColor(Qt::white) << false;
    }
    void readableShades()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        const QColor shade = readableOn(colour, background);
        QVERIFY(contrastRatio(shade, background) >= ReadableContrast);
        QCOMPARE(shade == colour, kept);
        if (!kept) {
            QVERIFY(qAbs(shade.toHsl().hslHue() - colour.toHsl().hslHue()) <= 2);
            // Lighter on a dark background, darker on a light one.
            const bool darkBackground = background.lightness() < 128;
            QCOMPARE(shade.toHsl().lightness() > colour.toHsl().lightness(), darkBackground);
        }
    }

    // Every text against its own background, in a light and in a dark palette.
    void textsReadable_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QColor>("described"); // invalid: the palette's own text colour
        struct Text {
            const char *window, *control;
            QColor colour;
        };
        const Text texts[] = {
            {"Start_unit", "Title_label", clPurple},        {"Start_unit", "version_label", clPurple},
            {"Start_unit", "Title_Memo", clMaroon},         {"Profile_unit", "Profile_title", clPurple},
            {"Personal_unit", "Personal_label", clPurple},  {"Education_unit", "Title_label", clPurple},
            {"Experience_unit", "Title_label", clPurple},   {"Interests_unit", "Interests_title", clPurple},
            {"References_unit", "References_title", clPurple}, {"About_dialog", "Version_label", clPurple},
            {"About_dialog", "Name_label", clMaroon},       {"Personal_unit", "Name_edit_label", QColor()},
            {"Personal_unit", "Name_edit", QColor()},       {"Profile_unit", "Objective_memo", QColor()},
        };
        for (const char *palette : {"light", "dark"})
            for (const Text &t : texts)
                QTest::newRow(qPrintable(QString("%1 %2.%3").arg(palette, t.window, t.control)))
                    << palette << t.window << t.control << t.colour;
    }
    void textsReadable()
    {
        QFETCH(QString, palette);
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QColor, described);
        startWith(paletteNamed(palette));
        QWidget *owner = window == "About_dialog" ? static_cast<QWidget *>(About_dialog)
                                                  : Main_screen->pageArea()->findChild<QWidget *>(window);
        QVERIFY(owner);
        auto *w = owner->findChild<QWidget *>(control);
        QVERIFY(w);
        const bool field = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w);
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            const QColor text = w->palette().color(group, field ? QPalette::Text : QPalette::WindowText);
            const QColor background = w->palette().color(group, field ? QPalette::Base : QPalette::Window);
            QVERIFY2(contrastRatio(text, background) >= ReadableContrast,
                     qPrintable(QString("%1 on %2: %3")
                                    .arg(text.name(), background.name())
                                    .arg(contrastRatio(text, background))));
            if (described.isValid() && contrastRatio(described, background) >= ReadableContrast)
                QCOMPARE(text, described);
            if (described.isValid() && palette == "light")
                QCOMPARE(text, described); // the light palette keeps the designed colours
        }
    }

    // A disabled picture button greys its picture, which stays visible on a light face and a dark one.
    void disabledPicturesGreyed_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("button");
        for (const char *palette : {"light", "dark"}) {
            QTest::newRow(qPrintable(QString("%1 Finish").arg(palette))) << palette << "Finish";
            QTest::newRow(qPrintable(QString("%1 start button under About").arg(palette))) << palette << "Start";
            QTest::newRow(qPrintable(QString("%1 active section's cross").arg(palette))) << palette << "Cross";
        }
    }
    void disabledPicturesGreyed()
    {
        QFETCH(QString, palette);
        QFETCH(QString, button);
        startWith(paletteNamed(palette));
        GlyphButton *b = nullptr;
        if (button == "Finish") {
            Main_screen->ShowPage(References_unit);
            b = References_unit->BuildCv_button;
        } else if (button == "Start") {
            Main_screen->Item_AboutClick();
            b = Start_unit->Start_writing_button;
        } else {
            Main_screen->ShowPage(Profile_unit);
            b = Main_screen->Profile_cross;
        }
        QVERIFY(!b->isEnabled());
        const GlyphPixels pixels = glyphPixels(b);
        QVERIFY(pixels.shown.size() > 20);
        const QColor face = b->palette().color(QPalette::Disabled, QPalette::Button);
        int visible = 0, darkest = 0;
        for (int i = 0; i < pixels.shown.size(); ++i) {
            const QColor c(pixels.shown[i]);
            // Grey: no colour of its own left.
            QVERIFY2(c.hsvSaturation() < 24, qPrintable(c.name()));
            // Against the painted face under it, which shades a little from the palette's colour.
            visible += contrastRatio(c, QColor(pixels.under[i])) >= 2.5 ? 1 : 0;
            darkest += contrastRatio(c, face) >= 3 ? 1 : 0;
        }
        QVERIFY(darkest >= 12);
        QVERIFY2(visible >= 12, qPrintable(QString("%1 of %2 pixels stand out").arg(visible).arg(pixels.shown.size())));
        if (button == "Start")
            About_dialog->OK_buttonClick();
    }

    // The enabled buttons keep their coloured pictures.
    void enabledPicturesInColour()
    {
        startWith(lightPalette());
        int coloured = 0;
        for (const QRgb c : glyphPixels(Start_unit->Start_writing_button).shown)
            coloured += QColor(c).hsvSaturation() > 100 ? 1 : 0;
        QVERIFY(coloured > 20);
    }

    // A selection stays in a field that lost the focus, shown in the inactive colours.
    void inactiveSelection_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<int>("field");
        for (const char *palette : {"light", "dark"}) {
            QTest::newRow(qPrintable(QString("%1 edit").arg(palette))) << palette << int(FieldId::Name_edit);
            QTest::newRow(qPrintable(QString("%1 memo").arg(palette))) << palette << int(FieldId::Address_memo);
        }
    }
    void inactiveSelection()
    {
        QFETCH(QString, palette);
        QFETCH(int, field);
        startWith(paletteNamed(palette));
        Main_screen->ShowPage(Personal_unit);
        QWidget *selected = Personal_unit->field(FieldId(field));
        QWidget *other = Personal_unit->field(FieldId::Phone_edit);
        Main_screen->document().setText(FieldId(field), "Joanne Mary Carter");
        Main_screen->document().setText(FieldId::Phone_edit, "0123 456789");
        const QColor activeHighlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        const QColor inactiveHighlight = ::inactiveSelection(QApplication::palette()).background;
        QVERIFY(inactiveHighlight != activeHighlight);

        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0); // a caret, where there is one, shows steadily
        selected->setFocus();
        QMetaObject::invokeMethod(selected, "selectAll");
        QVERIFY(countColour(selected->grab().toImage(), activeHighlight) > 50);
        other->setFocus();
        QMetaObject::invokeMethod(other, "selectAll");
        // Kept for the Edit commands, but shown as inactive: only the focused field looks selected.
        const QImage left = selected->grab().toImage();
        QApplication::setCursorFlashTime(flashTime);
        QCOMPARE(countColour(left, activeHighlight), 0);
        // Nor does it show a caret at the selection's end, which would invert the highlight.
        const QColor inverse(255 - inactiveHighlight.red(), 255 - inactiveHighlight.green(),
                             255 - inactiveHighlight.blue());
        QCOMPARE(countColour(left, inverse), 0);
        QVERIFY(countColour(left, inactiveHighlight) > 50);
        QVERIFY(countColour(other->grab().toImage(), activeHighlight) > 50);
        if (auto *edit = qobject_cast<QLineEdit *>(selected))
            QVERIFY(edit->hasSelectedText());
        else
            QVERIFY(static_cast<QPlainTextEdit *>(selected)->textCursor().hasSelection());
        // And it looks active again when the focus comes back.
        selected->setFocus();
        QVERIFY(countColour(selected->grab().toImage(), activeHighlight) > 50);
    }

    // Tab into the welcome text shows a caret there.
    void welcomeTextShowsTheFocus()
    {
        startWith(lightPalette());
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0); // a steady caret, so that one picture shows it
        QPlainTextEdit *memo = Start_unit->Title_Memo;
        const QImage unfocused = memo->grab().toImage();
        QTest::keyClick(Start_unit->Start_writing_button, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(memo));
        const QImage focused = memo->grab().toImage();
        QApplication::setCursorFlashTime(flashTime);
        QVERIFY(focused != unfocused);
        // The keys move the caret, as the user expects once it shows.
        const int before = memo->textCursor().position();
        QTest::keyClick(memo, Qt::Key_Down);
        QVERIFY(memo->textCursor().position() > before);
        QVERIFY(memo->toPlainText().startsWith("To start composing your CV"));
    }

    // Scrolled anywhere inside a wrapped paragraph, and to its end, a memo shows whole lines: no
    // part of a line is painted above the first whole one.
    void memoShowsWholeLines_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("scroll"); // lines from the top; -1 for the end
        QTest::newRow("objective at the end") << int(FieldId::Objective_memo) << -1;
        QTest::newRow("profile at the end") << int(FieldId::Profile_memo) << -1;
        QTest::newRow("computer skills at the end") << int(FieldId::Computer_memo) << -1;
        QTest::newRow("objective a line down") << int(FieldId::Objective_memo) << 1;
        QTest::newRow("profile three lines down") << int(FieldId::Profile_memo) << 3;
    }
    void memoShowsWholeLines()
    {
        QFETCH(int, field);
        QFETCH(int, scroll);
        startWith(lightPalette());
        SectionPage *page = static_cast<SectionPage *>(Main_screen->sectionPage(fieldDef(FieldId(field)).section));
        Main_screen->ShowPage(page);
        TMemo *memo = page->memo(FieldId(field));
        // One long paragraph, word-wrapped into many lines; selected, so that every line's full
        // height is painted in the selection colour.
        QString text;
        for (int i = 0; i < 60; ++i)
            text += QString("gypsy %1 ").arg(i);
        memo->placeText(text);
        memo->setFocus();
        memo->selectAll();
        QScrollBar *bar = memo->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 3);
        bar->setValue(scroll < 0 ? bar->maximum() : scroll);
        QApplication::processEvents();
        const QImage shown = memo->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor base = memo->palette().color(QPalette::Base);
        // The top row is background; the first line below it is painted in the selection colour.
        int firstLineRow = -1;
        for (int y = 0; y < shown.height() && firstLineRow < 0; ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (QColor(shown.pixel(x, y)) != base) {
                    firstLineRow = y;
                    break;
                }
        QVERIFY(firstLineRow >= 0);
        QVERIFY2(firstLineRow > 0, "a line is cut by the top edge");
        const QColor highlight = memo->palette().color(QPalette::Active, QPalette::Highlight);
        int highlighted = 0;
        for (int x = 0; x < shown.width(); ++x)
            highlighted += QColor(shown.pixel(x, firstLineRow + 1)) == highlight ? 1 : 0;
        QVERIFY(highlighted > shown.width() / 2);
    }
};

QTEST_MAIN(TestLook)
#include "tst_look.moc"
