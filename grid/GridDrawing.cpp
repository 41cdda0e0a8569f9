#include "grid/GridDrawing.h"

#include <QHash>
#include <QStaticText>
#include <QTextLayout>
#include <QtMath>

#include <QApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode rounds halves to even
}

int clampChannel(double v)
{
    const int r = roundHalfEven(v);
    return r < 0 ? 0 : (r > 255 ? 255 : r);
}

QString normalizedLines(const QString &text, bool singleLine)
{
    // A text without a carriage return (and, kept on one line, without a
    // line feed) is already as wanted: most are, and they are measured again
    // and again, so they are returned as they are.
    if (!text.contains(QLatin1Char('\r')) && !(singleLine && text.contains(QLatin1Char('\n'))))
        return text;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (singleLine)
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// Word-wrapped lines of text within width, breaking at blanks like an edit
// control; a word wider than the line is kept whole on its own line. Each
// word is measured once, in fractions of a pixel as the laid-out line is: a
// line that fits by rounded word widths can be a pixel too wide in whole.
// The widths of words measured in the font are kept in wordWidths: a long
// text fitted to a page is measured again and again with the same words.
// Each line is handed to line as a view of text, from its first word to the
// end of its last; words are looked at in place, not copied.
template<typename Line>
void breakLines(const QFontMetricsF &fm, QHash<QString, qreal> &wordWidths, const QString &text, int width,
                Line &&line)
{
    const qreal blank = fm.horizontalAdvance(QLatin1Char(' '));
    const auto widthOf = [&](QStringView word) {
        // Looked up without a copy; only a word measured anew is kept.
        const QString key = QString::fromRawData(word.data(), word.size());
        // A long run without blanks is rare and would make the kept widths
        // weigh far more than their count says: it is measured each time.
        if (word.size() > 64)
            return fm.horizontalAdvance(key);
        auto known = wordWidths.constFind(key);
        if (known == wordWidths.cend()) {
            if (wordWidths.size() > 50000)
                wordWidths.clear();
            known = wordWidths.insert(word.toString(), fm.horizontalAdvance(key));
        }
        return *known;
    };
    const QStringView all(text);
    for (qsizetype paraStart = 0;;) {
        qsizetype paraEnd = all.indexOf(QLatin1Char('\n'), paraStart);
        if (paraEnd < 0)
            paraEnd = all.size();
        const QStringView para = all.mid(paraStart, paraEnd - paraStart);
        qsizetype lineStart = 0, lineEnd = 0; // of the line so far, in para
        qsizetype characters = 0;             // of the line so far, blanks between its words included
        qreal lineWidth = 0;
        for (qsizetype wordStart = 0;;) {
            qsizetype wordEnd = para.indexOf(QLatin1Char(' '), wordStart);
            if (wordEnd < 0)
                wordEnd = para.size();
            const qsizetype length = wordEnd - wordStart;
            const qreal w = widthOf(para.mid(wordStart, length));
            if (wordStart == 0) {
                characters = length;
                lineWidth = w;
            } else if (lineWidth + blank + w > width && characters > 0) {
                line(para.mid(lineStart, lineEnd - lineStart));
                lineStart = wordStart;
                characters = length;
                lineWidth = w;
            } else {
                characters += 1 + length;
                lineWidth += blank + w;
            }
            lineEnd = wordEnd;
            if (wordEnd == para.size())
                break;
            wordStart = wordEnd + 1;
        }
        line(para.mid(lineStart, lineEnd - lineStart));
        if (paraEnd == all.size())
            break;
        paraStart = paraEnd + 1;
    }
}

QStringList wrapLines(const QFontMetricsF &fm, QHash<QString, qreal> &wordWidths, const QString &text, int width)
{
    QStringList out;
    breakLines(fm, wordWidths, text, width, [&](QStringView line) { out << line.toString(); });
    return out;
}

// How many lines wrapLines makes of text, without making them.
int wrappedLineCount(const QFontMetricsF &fm, QHash<QString, qreal> &wordWidths, const QString &text, int width)
{
    int count = 0;
    breakLines(fm, wordWidths, text, width, [&](QStringView) { ++count; });
    return count;
}

} // namespace

QFont GridPixelFont(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font;
    QFont f = font;
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 8.0;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    return f;
}

namespace {

// What is known of one font: the font in pixels, its metrics, the widths of
// words and the laid-out lines measured and painted in it. Grids repaint the
// same texts again and again (every scroll, every change of the current
// cell), and a printout measures the same words and lines many times over,
// in a few fonts taken in turn (captions, values, grid cells): each font
// keeps its own, so a change of font forgets nothing.
struct FontMeasures
{
    explicit FontMeasures(const QFont &font)
        : font(font), pixelFont(GridPixelFont(font)), metrics(pixelFont), fractionalMetrics(pixelFont)
    {
    }
    QFont font;
    QFont pixelFont;
    QFontMetrics metrics;
    QFontMetricsF fractionalMetrics;
    QHash<QString, qreal> wordWidths;
    QHash<QString, QStaticText> lines;
    qsizetype lineCharacters = 0; // of the kept lines, which may be whole paragraphs
    // Lines shaped for recording into pictures, in the font the recording
    // painter resolved (recordedFont): a printout records the same captions,
    // headers and values on page after page.
    QFont recordedFont;
    QSize recordedDpi;
    QHash<QString, std::shared_ptr<QTextLayout>> recordedLines;
    qsizetype recordedCharacters = 0;
};

// The measures of font, the fonts used last first. GUI thread only; never
// freed, so nothing of Qt's is touched at exit.
FontMeasures &measuresOf(const QFont &font)
{
    static auto *fonts = new std::vector<std::unique_ptr<FontMeasures>>;
    auto it = std::find_if(fonts->begin(), fonts->end(), [&](const auto &m) { return m->font == font; });
    if (it == fonts->begin() && it != fonts->end())
        return **it;
    if (it == fonts->end()) {
        // A bounded number of fonts: the one used longest ago goes.
        if (fonts->size() >= 16)
            fonts->pop_back();
        fonts->insert(fonts->begin(), std::make_unique<FontMeasures>(font));
    } else {
        std::rotate(fonts->begin(), it, it + 1);
    }
    return *fonts->front();
}

// The line laid out in the font's pixel font, a bounded number of lines.
const QStaticText &laidOutLine(FontMeasures &measures, const QString &line)
{
    auto it = measures.lines.constFind(line);
    if (it == measures.lines.cend()) {
        // Bounded by count and by their characters: every edited version of
        // a long value measured whole would otherwise stay for the session.
        if (measures.lines.size() > 20000 || measures.lineCharacters > 2'000'000) {
            measures.lines.clear();
            measures.lineCharacters = 0;
        }
        measures.lineCharacters += line.size();
        QStaticText st(line);
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), measures.pixelFont);
        it = measures.lines.insert(line, st);
    }
    return *it;
}

// Whether a line of these characters gives the same text items from a kept
// layout as from QPainter::drawText: left-to-right text of one font (the
// letters and signs of the Central European code page). Any other line is
// shaped at each drawing as before.
bool shapesAlikeInALayout(const QString &line)
{
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x20 && u < 0x0590) || u == '\t' || (u >= 0x2010 && u <= 0x2027) || (u >= 0x2030 && u <= 0x205E) ||
               u == 0x20AC || u == 0x2122;
    });
}

// The line shaped once in the painter's font, for a recording painter; null
// when it must be drawn as text. A picture keeps the text of each item it is
// given, and an item drawn from a kept layout is the item QPainter::drawText
// would make by shaping the line anew: the picture records the very same.
const QTextLayout *recordedLine(FontMeasures &measures, const QPainter &painter, const QString &line)
{
    // The characters let through set no direction of their own: a painter
    // that sets none lays them out left to right too.
    if (painter.layoutDirection() == Qt::RightToLeft)
        return nullptr;
    const QSize dpi = painter.device() ? QSize(painter.device()->logicalDpiX(), painter.device()->logicalDpiY()) : QSize();
    if (measures.recordedFont != painter.font() || measures.recordedDpi != dpi || measures.recordedLines.size() > 20000 ||
        measures.recordedCharacters > 2'000'000) {
        measures.recordedLines.clear();
        measures.recordedCharacters = 0;
        measures.recordedFont = painter.font();
        measures.recordedDpi = dpi;
    }
    auto it = measures.recordedLines.constFind(line);
    if (it != measures.recordedLines.cend())
        return it->get();
    measures.recordedCharacters += line.size();
    std::shared_ptr<QTextLayout> layout;
    if (shapesAlikeInALayout(line)) {
        layout = std::make_shared<QTextLayout>(line, painter.font(), painter.device());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine laidOut = layout->createLine();
        laidOut.setLineWidth(1'000'000);
        // On the font's own baseline, as drawText puts it: a letter taken
        // from a taller fallback font would otherwise lower the whole line.
        laidOut.setPosition(QPointF(0, measures.fractionalMetrics.ascent() - laidOut.ascent()));
        layout->endLayout();
    }
    return measures.recordedLines.insert(line, layout)->get();
}

} // namespace

QRect DrawGridText(QPainter *painter, const QFont &font, const QRect &rect, const QString &text, unsigned flags,
                   bool measure)
{
    FontMeasures &cache = measuresOf(font);
    const QFont &f = cache.pixelFont;
    const QFontMetrics &fm = cache.metrics;
    const bool singleLine = (flags & GridTextFlag::SingleLine) != 0;
    const QString t = normalizedLines(text, singleLine);
    if (measure && (flags & GridTextFlag::HeightOnly)) {
        const int count = singleLine                        ? 1
                          : (flags & GridTextFlag::WordBreak) ? wrappedLineCount(cache.fractionalMetrics, cache.wordWidths,
                                                                                 t, rect.width())
                                                              : int(t.count(QLatin1Char('\n'))) + 1;
        return QRect(rect.left(), rect.top(), rect.width(), fm.height() * count);
    }
    QStringList lines;
    if (singleLine)
        lines << t;
    else if (flags & GridTextFlag::WordBreak)
        lines = wrapLines(cache.fractionalMetrics, cache.wordWidths, t, rect.width());
    else
        lines = t.split(QLatin1Char('\n'));

    const int lineHeight = fm.height();
    std::vector<int> widths;
    widths.reserve(lines.size());
    int textWidth = 0;
    const bool leftAligned = !(flags & (GridTextFlag::Right | GridTextFlag::Center));
    for (const QString &line : lines) {
        // A left-aligned line that surely fits needs no measuring to be
        // painted; a tab reaches to the next tab stop, wider than any letter.
        const int bound = int(line.size()) * fm.maxWidth();
        widths.push_back(!measure && leftAligned && bound <= rect.width() && !line.contains(QLatin1Char('\t'))
                             ? bound
                             : qCeil(laidOutLine(cache, line).size().width()));
        textWidth = std::max(textWidth, widths.back());
    }
    const int textHeight = lineHeight * int(lines.size());

    if (measure)
        return QRect(rect.left(), rect.top(), std::max(textWidth, singleLine ? textWidth : rect.width()), textHeight);

    int y = rect.top();
    if (flags & GridTextFlag::Bottom)
        y = rect.top() + rect.height() - textHeight;
    else if (flags & GridTextFlag::VCenter)
        y = rect.top() + (rect.height() - textHeight) / 2;

    // Clipping costs; it is needed only when the text does not fit.
    const bool clip = textWidth > rect.width() || textHeight > rect.height();
    if (clip) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    if (painter->font() != f)
        painter->setFont(f);
    // A recorded page (a picture) keeps the text of its lines, not their
    // glyphs: a static text would be laid out again on the way in, so the
    // line goes in as text items of a layout kept for the painter's font.
    const QPaintEngine *engine = painter->paintEngine();
    const bool recorded = engine && engine->type() == QPaintEngine::Picture;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        int w = widths[size_t(i)];
        if (singleLine && (flags & GridTextFlag::EndEllipsis) && w > rect.width()) {
            line = fm.elidedText(line, Qt::ElideRight, rect.width());
            w = fm.horizontalAdvance(line);
        }
        int x = rect.left();
        if (flags & GridTextFlag::Right)
            x = rect.left() + rect.width() - w;
        else if (flags & GridTextFlag::Center)
            x = rect.left() + (rect.width() - w) / 2;
        if (const QTextLayout *layout = recorded ? recordedLine(cache, *painter, line) : nullptr)
            layout->draw(painter, QPointF(x, y));
        else if (recorded)
            painter->drawText(QPointF(x, y + cache.fractionalMetrics.ascent()), line);
        else
            painter->drawStaticText(QPoint(x, y), laidOutLine(cache, line));
        y += lineHeight;
    }
    if (clip)
        painter->restore();
    return QRect(rect.left(), rect.top(), textWidth, textHeight);
}

namespace grid {

QColor ScaleColor(const QColor &color, double factor)
{
    return QColor(clampChannel(color.red() * factor), clampChannel(color.green() * factor),
                  clampChannel(color.blue() * factor));
}

QColor BlendColors(const QColor &color1, const QColor &color2, double weight1, double weight2)
{
    double w1 = weight1 < 0 ? 0 : weight1;
    double w2 = weight2 < 0 ? 0 : weight2;
    if (w1 + w2 == 0) {
        w1 = 0.5;
        w2 = 0.5;
    } else {
        const double sum = w1 + w2;
        w1 /= sum;
        w2 /= sum;
    }
    return QColor(clampChannel(color1.red() * w1 + color2.red() * w2),
                  clampChannel(color1.green() * w1 + color2.green() * w2),
                  clampChannel(color1.blue() * w1 + color2.blue() * w2));
}

void GradientFillRect(QPainter &painter, const QRect &rect, const QColor &color1, int direction, const QColor &color2)
{
    if (rect.isEmpty())
        return;
    QLinearGradient gradient(rect.topLeft(), direction == 0 ? QPointF(rect.left(), rect.top() + rect.height())
                                                            : QPointF(rect.left() + rect.width(), rect.top()));
    gradient.setColorAt(0, color1);
    gradient.setColorAt(1, color2);
    painter.fillRect(rect, gradient);
}

void DrawCheckBox(QPainter &painter, const QRect &rect, bool checked, bool pressed, bool hot, bool enabled,
                  unsigned alignment)
{
    QStyle *style = QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight);
    int x = rect.left() + (rect.width() - w) / 2;
    if (alignment & 16)
        x = rect.left() + rect.width() - w;
    else if (alignment & 8)
        x = rect.left();
    int y = rect.top() + (rect.height() - h) / 2;
    if (alignment & 4)
        y = rect.top() + rect.height() - h;
    else if (alignment & 2)
        y = rect.top();
    QStyleOptionButton option;
    option.rect = QRect(x, y, w, h);
    option.state = checked ? QStyle::State_On : QStyle::State_Off;
    if (enabled)
        option.state |= QStyle::State_Enabled;
    if (hot)
        option.state |= QStyle::State_MouseOver;
    if (pressed)
        option.state |= QStyle::State_Sunken;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
}

int GetFontHeight(const QFont &font)
{
    return QFontMetrics(GridPixelFont(font)).height();
}

} // namespace grid
