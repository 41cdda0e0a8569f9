#pragma once

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QString>

// The label of the print forms: fixed texts and field values alike. Its text
// is measured and painted by the one text routine of the grids
// (DrawGridText), so what the layout reserved is exactly what the page shows.
// Word-wrapped labels take their height from their width; a label may frame
// any of its edges and have a shaded background, so that adjacent labels make
// boxes and tables without doubled lines.
class TPrintLabel : public QLabel
{
    Q_OBJECT
    // The framed edges: any of the letters L, T, R, B.
    Q_PROPERTY(QString borders READ Borders WRITE SetBorders)
    Q_PROPERTY(QColor borderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(bool shaded READ Shaded WRITE SetShaded)
    // One line, cut with an ellipsis when too long (page titles).
    Q_PROPERTY(bool elide READ Elide WRITE SetElide)

public:
    explicit TPrintLabel(QWidget *parent = nullptr);

    QString Borders() const { return m_borders; }
    void SetBorders(const QString &borders);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor &color);
    bool Shaded() const { return m_shaded; }
    void SetShaded(bool shaded);
    bool Elide() const { return m_elide; }
    void SetElide(bool elide);

    // The height the label takes at width with text as its caption.
    int HeightFor(const QString &text, int width) const;

    // Paints the label with its top-left corner at the painter's origin:
    // its paint event, and a printout's page, which records thousands of
    // labels and is spared the set-up of a paint event for each. It sets the
    // pen and font it draws with and leaves them set.
    void PaintInto(QPainter &painter) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    unsigned TextFlags() const;
    // The text's size on one line and its heights at the widths asked for,
    // measured once for its caption, flags and padding: layouts ask for them
    // again and again, and every measuring shapes the whole text.
    QSize NaturalSize() const;
    void ForgetMeasures() const;
    bool MeasuresHold() const;
    // Width and height of frame and margins around the text.
    int HorizontalPadding() const;
    int VerticalPadding() const;
    QRect TextRect() const;

    QString m_borders;
    QColor m_borderColor = Qt::black;
    mutable QString m_measuredText;
    mutable unsigned m_measuredFlags = 0;
    mutable QSize m_measuredPadding; // invalid: nothing measured
    mutable QSize m_naturalSize;
    mutable QHash<int, int> m_heights;
    bool m_shaded = false;
    bool m_elide = false;
};
