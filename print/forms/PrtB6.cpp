/*
 * Prints the section 12 declarations of the current task, beginning a portrait page at BO_1. The
 * constructor lays out the words of the two answer sentences with a WordFlowLayout. ShowAnswer
 * hides the words of the answer not given. The signature boxes read place and date from fields
 * whose ids carry the one-based task number. When the not-applicable box is ticked, the second box
 * carries a fixed line instead.
 */
#include "print/forms/PrtB6.h"

#include "print/WordFlowLayout.h"

#include "ui_PrtB6.h"

namespace {

const QString kNotTaxPayer = QStringLiteral("(Nie dotyczy, Wnioskodawca nie jest podatnikiem podatku VAT))");

// The sentence's words, in the layout's order, flow as a paragraph.
void FlowWords(QWidget *sentence)
{
    // The layout is installed on the sentence, and its widget children are added in children()
    // order; any child that is not a widget is skipped.
    auto *flow = new WordFlowLayout(sentence);
    for (QObject *child : sentence->children()) {
        if (auto *word = qobject_cast<QWidget *>(child))
            flow->addWidget(word);
    }
}

} // namespace

TPB6::TPB6(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtB6>())
{
    m_ui->setupUi(this);
    FlowWords(m_ui->B12_Pt4);
    FlowWords(m_ui->B12_Pt7);
}

TPB6::~TPB6() = default;

QString TPB6::TaskFieldId(const char *name) const
{
    // JobNumber 0 with "Data1" gives "B12_1_Data1".
    return QStringLiteral("B12_%1_%2").arg(JobNumber() + 1).arg(QLatin1String(name));
}

void TPB6::FillPrintUnit(QWidget *unit, bool &)
{
    Ui::PrtB6 &ui = *m_ui;
    if (unit == ui.BO_1) {
        StartNewPage(PageOrientation::Portrait, unit);
    } else if (unit == ui.BO_6) {
        ShowAnswer(ui.B12_Pt4, {ui.Label4Tak1, ui.Label4Tak2, ui.Label4Tak3}, ui.Label4TakNie,
                   {ui.Label4Nie1, ui.Label4Nie2, ui.Label4Nie3});
    } else if (unit == ui.BO_9) {
        ShowAnswer(ui.B12_Pt7, {ui.Label7Tak1, ui.Label7Tak2, ui.Label7Tak3}, ui.Label7TakNie,
                   {ui.Label7Nie1, ui.Label7Nie2, ui.Label7Nie3, ui.Label7Nie4});
    } else if (unit == ui.BO_11) {
        FormatCaption(ui.MiejsceIdataLabel1,
                      {GetNodeText(TaskFieldId("Miejscowosc1")), GetNodeText(TaskFieldId("Data1"))});
        GetTextsFor({ui.B12_Podpis1});
    } else if (unit == ui.BO_13) {
        // The box counts as ticked by the presence of its checked attribute alone.
        const bool notTaxPayer = FindNode(TaskFieldId("NieDotyczy")).hasAttribute(QStringLiteral("checked"));
        // Without a tax to declare, the box of the signatures says so
        // across the whole line.
        for (QWidget *w : {static_cast<QWidget *>(ui.MiejsceIdataLabel2), static_cast<QWidget *>(ui.BO_13_Text1),
                           static_cast<QWidget *>(ui.BO_13_Text2)})
            w->setHidden(notTaxPayer);
        if (notTaxPayer) {
            ui.B12_Podpis2->setText(kNotTaxPayer);
            // The fixed text is centred, because the place and date labels beside it are hidden.
            ui.B12_Podpis2->setAlignment(Qt::AlignCenter);
        } else {
            FormatCaption(ui.MiejsceIdataLabel2,
                          {GetNodeText(TaskFieldId("Miejscowosc2")), GetNodeText(TaskFieldId("Data2"))});
            GetTextsFor({ui.B12_Podpis2});
        }
    }
}

// The words of an answer show unless the other answer was given; the
// separator only when neither was.
void TPB6::ShowAnswer(QWidget *sentence, const QList<QLabel *> &yesWords, QLabel *separator,
                      const QList<QLabel *> &noWords)
{
    const QString answer = GetNodeText(sentence->objectName());
    // The comparison ignores case, so "tak" counts as yes. Any other text, including an empty one,
    // is neither answer, so both variants print.
    const bool yes = answer.compare(QStringLiteral("Tak"), Qt::CaseInsensitive) == 0;
    const bool no = answer.compare(QStringLiteral("Nie"), Qt::CaseInsensitive) == 0;
    for (QLabel *word : yesWords)
        word->setHidden(no);
    for (QLabel *word : noWords)
        word->setHidden(yes);
    // With yes, the no words and the separator are hidden; with no answer, everything shows.
    separator->setHidden(yes || no);
}
