#include "shell/application.h"

#include "desktop/desktop.h"
#include "pictures/pictures.h"
#include "widgets/fonts.h"

#include <QHelpEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolTip>

namespace {

class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return Application::HintPause;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return Application::HintHidePause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // Every menu bar and toolbar asks for the picture of its extension button when it is made,
    // though the button shows only when the bar is too narrow for its items. Loading it reads an
    // image file, and Qt then loads every image and icon plugin installed: the picture is fetched
    // when the button is first painted instead.
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton) {
            const bool rightToLeft = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
            // The style may be replaced before the picture is needed; then there is none.
            const QPointer<QStyle> base = baseStyle();
            return deferredIcon([base, which, rightToLeft] {
                if (!base)
                    return QIcon();
                QStyleOption direction;
                direction.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
                return base->standardIcon(which, &direction, nullptr);
            });
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

// Qt chooses how long a hint stays up from its length; ours stay for the hint display time.
class HintTimer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && !widget->toolTip().isEmpty()) {
                auto *help = static_cast<QHelpEvent *>(event);
                QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(),
                                   Application::HintHidePause);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installHintTimes(QApplication &app)
{
    app.setStyle(new HintStyle);
    app.installEventFilter(new HintTimer(&app));
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Resmora"));
    installFontSubstitutions();
    // Every control of the main window, its menus included, uses this font unless it says otherwise.
    setFont(designFont("MS Sans Serif", 11));
    installHintTimes(*this);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Handlers run through runHandler(); this catches whatever escapes an event some other way.
    try {
        return QApplication::notify(receiver, event);
    } catch (const EResmoraError &e) {
        showException(e.Message);
    } catch (const std::exception &e) {
        showException(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
