#include "updater/ProgressGauge.h"

#include "updater/ProgressState.h"

#include <QPainter>

#include <algorithm>

TGauge::TGauge(QWidget* parent) : QWidget(parent) {}

void TGauge::SetMaxValue(int maxValue)
{
    maxValue_ = std::max(0, maxValue);
    SetProgress(position_);
}

void TGauge::SetProgress(int position)
{
    position = std::clamp(position, 0, maxValue_);
    if (position == position_)
        return;
    const int oldPercent = PercentDone();
    // The 64-bit product cannot overflow as an int one could, and a maximum of 0 gives width 0
    // instead of a division by zero.
    const int oldWidth = maxValue_ ? int(qint64(width()) * position_ / maxValue_) : 0;
    position_ = position;
    const int newWidth = maxValue_ ? int(qint64(width()) * position_ / maxValue_) : 0;
    if (oldPercent != PercentDone() || oldWidth != newWidth)
        update();
}

int TGauge::PercentDone() const
{
    return GaugePercent(position_, maxValue_);
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect frame = rect();
    const QRect inner = frame.adjusted(1, 1, -1, -1);
    p.fillRect(frame, BackColor);
    const int barWidth = maxValue_ ? int(qint64(inner.width()) * position_ / maxValue_) : 0;
    p.fillRect(QRect(inner.left(), inner.top(), barWidth, inner.height()), ForeColor);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.setPen(TextColor);
    p.drawText(inner, Qt::AlignCenter, QStringLiteral("%1%").arg(PercentDone()));
}
