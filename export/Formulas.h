#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace sheet {

// A value of a cell, or of a part of a formula.
struct Value
{
    enum class Kind { Blank, Number, Text, Boolean, Error };
    Kind kind = Kind::Blank;
    double number = 0; // a number; 1 or 0 for a boolean
    QString text;      // a text; the code of an error ("#DIV/0!")

    static Value OfNumber(double number);
    static Value OfText(const QString &text);
    static Value OfBoolean(bool value);
    static Value OfError(const QString &code);
    bool IsError() const { return kind == Kind::Error; }
};

// What a formula reads of its sheet.
class CellSource
{
public:
    virtual ~CellSource() = default;
    // The value of a cell, a formula's result included.
    virtual Value ValueAt(int row, int column) = 0;
    // Each cell of the area that holds something, in any order.
    virtual void ForEachIn(int top, int left, int bottom, int right, const std::function<void(const Value &)> &visit) = 0;
};

// A formula as it is given in R1C1 form ("=SUM(RC[1]:RC[3])"): references
// relative to the cell that holds it, so that one text serves every cell of a
// range. It knows numbers, texts, references and areas, + - * /, the
// comparisons, parentheses and the functions SUM and IF: what a budget needs,
// and a text with anything else is refused rather than written as a formula
// no program could compute. The file format wants each cell's formula in A1
// form ("=SUM(G9:I9)") with its result beside it, so that a viewer which does
// not calculate shows the sums too.
class Formula
{
public:
    ~Formula();
    // Throws ESheetError for a text that is no formula of the kind above, or
    // one longer than a cell's formula may be (8192 characters, 255
    // arguments of a function).
    static std::shared_ptr<const Formula> ParseR1C1(const QString &text);

    const QString &TextR1C1() const { return m_text; }
    // Throws ESheetError when a reference, seen from the cell, lies outside
    // the sheet.
    void CheckFits(int row, int column) const;
    QString TextA1(int row, int column) const;
    Value Evaluate(int row, int column, CellSource &cells) const;

    struct Node;

private:
    Formula() = default;
    QString m_text;
    std::unique_ptr<Node> m_root;
};

// "A", "Z", "AA", ... of a column numbered from 1.
QString ColumnLetters(int column);
// "G9" of a cell numbered from 1.
QString CellNameA1(int row, int column);

} // namespace sheet
