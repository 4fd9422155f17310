/*
 * Gives a field a different selection colour while it lacks the focus. showInactiveSelection
 * attaches an event filter that rewrites the highlight colours in the field's palette, once at the
 * start and again whenever the focus comes or goes. inactiveSelection picks the colours, fading
 * the active highlight only when the palette has no distinct inactive one.
 */
#include "widgets/selectionlook.h"

#include "widgets/contrast.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace {

// Share of the highlight in the faded one; the rest is the field's background.
constexpr float HighlightShare = 0.35f;

QColor mixed(const QColor &a, const QColor &b, float share)
{
    const QColor x = a.toRgb(), y = b.toRgb();
    // A channel of 0 over 255 at a share of 0.35 gives 165.75, rounded to 166.
    auto channel = [share](int p, int q) { return qRound(p * share + q * (1 - share)); };
    return QColor(channel(x.red(), y.red()), channel(x.green(), y.green()), channel(x.blue(), y.blue()));
}

class InactiveSelection : public QObject {
public:
    // The field is the parent, so the filter is deleted with it.
    explicit InactiveSelection(QWidget *field) : QObject(field) { apply(field, field->hasFocus()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            apply(static_cast<QWidget *>(watched), event->type() == QEvent::FocusIn);
        // The base class returns false, so the field still handles its own focus event.
        return QObject::eventFilter(watched, event);
    }

private:
    static void apply(QWidget *field, bool focused)
    {
        // The colours come from the palette the field inherits, not from its own, which this changes.
        const QPalette inherited = field->parentWidget() ? field->parentWidget()->palette() : field->palette();
        const SelectionColours inactive = inactiveSelection(inherited);
        QPalette pal = field->palette();
        pal.setColor(QPalette::Inactive, QPalette::Highlight, inactive.background);
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, inactive.text);
        // A field without the focus in the active window is still painted from the Active group,
        // so setting Inactive alone would not show; gaining the focus restores the inherited
        // colours.
        pal.setColor(QPalette::Active, QPalette::Highlight,
                     focused ? inherited.color(QPalette::Active, QPalette::Highlight) : inactive.background);
        pal.setColor(QPalette::Active, QPalette::HighlightedText,
                     focused ? inherited.color(QPalette::Active, QPalette::HighlightedText) : inactive.text);
        field->setPalette(pal);
    }
};

} // namespace

SelectionColours inactiveSelection(const QPalette &palette)
{
    const QColor active = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = palette.color(QPalette::Inactive, QPalette::Highlight);
    if (inactive != active)
        return {inactive, palette.color(QPalette::Inactive, QPalette::HighlightedText)};
    const QColor faded = mixed(active, palette.color(QPalette::Active, QPalette::Base), HighlightShare);
    // The text is checked against the faded colour, since what reads on the full highlight may not
    // read on this one.
    return {faded, readableOn(palette.color(QPalette::Active, QPalette::Text), faded)};
}

void showInactiveSelection(QWidget *field)
{
    field->installEventFilter(new InactiveSelection(field));
}
