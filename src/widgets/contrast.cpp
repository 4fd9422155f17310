/*
 * Measures the contrast between two colours and shifts a text colour's lightness until it reads on
 * its background. setTextColour asks readableOn for a shade in each palette group, and readableOn
 * judges its candidates with contrastRatio. A colour that already reaches the minimum comes back
 * untouched.
 */
#include "widgets/contrast.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

qreal relativeLuminance(const QColor &c)
{
    auto channel = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = relativeLuminance(a), lb = relativeLuminance(b);
    // Larger over smaller makes the order of the arguments irrelevant; white and black give 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &colour, const QColor &background, qreal minimum)
{
    if (contrastRatio(colour, background) >= minimum)
        return colour;
    // Towards white on a background that black would suit less, towards black otherwise.
    const bool lighten = contrastRatio(Qt::white, background) > contrastRatio(Qt::black, background);
    const QColor hsl = colour.toHsl();
    const float hue = hsl.hslHueF(), saturation = hsl.hslSaturationF();
    const float start = hsl.lightnessF();
    constexpr int Steps = 200;
    for (int i = 1; i <= Steps; ++i) {
        // From a start of 0.25, step 100 gives 0.625 when lightening and 0.125 when darkening; the
        // first step that passes is the closest to the original.
        const float lightness = lighten ? start + (1 - start) * i / Steps : start * (Steps - i) / Steps;
        // In the 8-bit steps that the screen shows.
        const QColor shade = QColor::fromHslF(hue, saturation, lightness).rgb();
        if (contrastRatio(shade, background) >= minimum)
            return shade;
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Each group is judged against its own background, so the shades may differ.
        pal.setColor(group, QPalette::WindowText, readableOn(colour, pal.color(group, QPalette::Window)));
        pal.setColor(group, QPalette::Text, readableOn(colour, pal.color(group, QPalette::Base)));
    }
    widget->setPalette(pal);
}
