#pragma once

#include <QColor>
#include <QWidget>

// A horizontal bar gauge with its percentage written across the middle.
class TGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(QWidget* parent = nullptr);

    void SetMaxValue(int maxValue);
    void SetProgress(int position);  // kept within 0 .. MaxValue
    int MaxValue() const { return maxValue_; }
    int Progress() const { return position_; }
    int PercentDone() const;

    QColor BackColor{Qt::white};
    QColor ForeColor{Qt::black};
    QColor TextColor{Qt::black};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int maxValue_ = 100;
    int position_ = 0;
};
