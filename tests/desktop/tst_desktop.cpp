#include "desktop.h"
#include "scripteddesktop.h"

#include <QtTest>

#include <stdexcept>

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Windows is out of memory" << "Windows is out of memory.";
        QTest::newRow("leading blank kept") << " Try closing some other programs" << " Try closing some other programs.";
        QTest::newRow("digit") << "Error 42" << "Error 42.";
        QTest::newRow("full stop") << "Try reinstalling RSQ Zodidur." << "Try reinstalling RSQ Zodidur.";
        QTest::newRow("exclamation") << "Can Not Find Template File!" << "Can Not Find Template File!";
        QTest::newRow("bracket") << "Failed (disk full)" << "Failed (disk full)";
        QTest::newRow("comma sorts before") << "a," << "a,";
        QTest::newRow("hyphen sorts before") << "a-" << "a-";
        QTest::newRow("slash sorts after") << "a/" << "a/.";
        QTest::newRow("question mark") << "Why?" << "Why?.";
        QTest::newRow("empty") << "" << "";
    }
    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(::errorBoxText(message), shown);
    }

    void anErrorEscapingAHandlerIsShownAndTheProgramGoesOn()
    {
        ScriptedDesktop d;
        setErrorDesktop(&d);
        bool after = false;
        runHandler([] { throw EResmoraError(" Windows is out of memory. Try closing some other programs"); });
        runHandler([] { throw std::runtime_error("disk full!"); });
        runHandler([&] { after = true; });
        setErrorDesktop(nullptr);
        QVERIFY(after);
        QCOMPARE(d.log, QStringList({"error  Windows is out of memory. Try closing some other programs.",
                                     "error disk full!"}));
    }

    void confirmedDialogMovesCurrentDirectory()
    {
        ScriptedDesktop d;
        d.cwd = "/start";
        d.dialogAnswers << std::optional<QString>("/home/user/cvs/my cv.rsq");
        TFileDialog dlg;
        dlg.kind = TFileDialog::Save;
        QVERIFY(executeFileDialog(d, dlg));
        QCOMPARE(dlg.FileName, QString("/home/user/cvs/my cv.rsq"));
        QCOMPARE(d.cwd, QString("/home/user/cvs"));
    }

    void cancelledDialogKeepsNameAndDirectory()
    {
        ScriptedDesktop d;
        d.cwd = "/start";
        d.dialogAnswers << std::nullopt;
        TFileDialog dlg;
        dlg.FileName = "/a/b.rsq";
        QVERIFY(!executeFileDialog(d, dlg));
        QCOMPARE(dlg.FileName, QString("/a/b.rsq"));
        QCOMPARE(d.cwd, QString("/start"));
        QCOMPARE(d.log, QStringList{"dialog open /a/b.rsq"});
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
