#pragma once
// The application object: its title, the hint times, and the default error handler that shows an
// error escaping any handler and lets the program carry on.
#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    static constexpr int HintPause = 250;       // ms the pointer rests before a hint shows
    static constexpr int HintHidePause = 30000; // ms a hint stays up while the pointer rests
};

// The hint times for any QApplication (the tests use their own application object).
void installHintTimes(QApplication &app);
