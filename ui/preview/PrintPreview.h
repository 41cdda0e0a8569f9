#pragma once

#include <QObject>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class TMain;
class TPrintManager;

// The page of the print preview on which the pages of a print manager are
// drawn at the chosen zoom, framed, with a shadow.
class PreviewCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget *parent = nullptr);
    // The page to draw (none: an empty workspace) and its size on screen.
    void setPage(const class TPage *page, const QSize &shownSize);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const class TPage *m_page = nullptr;
    QSize m_shown;
};

// The print actions and the print preview: final and trial printouts with
// the conditions of the verification and the saved file, the preview's pages
// with their zoom choice and page navigation, and the trial printout of a
// chosen range without verification.
class PrintPreview : public QObject
{
    Q_OBJECT
public:
    PrintPreview(TMain &main, QScrollArea *viewPort, QComboBox *zoomCombo, QLabel *infoLabel);
    ~PrintPreview() override;

    void PrintWniosekExecute(bool final);
    void PrintNoVerifyClick();
    void PrintPreviewExecute();
    void ClosePrintPreviewExecute();
    void PreviewFirstPageExecute();
    void PreviewLastPageExecute();
    void PreviewNextPageExecute();
    void PreviewPrevPageExecute();
    void PreviewZoom100Execute();
    void PreviewZoomPageExecute();
    void PreviewZoomWidthExecute();
    void PreviewZoomPlusExecute();
    void PreviewZoomMinusExecute();
    void PrintPreviewZoomComboChange();
    void ShowPreviewPage(int index);
    void SnapZoomToPreset();

    // The idle update's share: the preview's actions follow its page and zoom.
    void updateActions();
    // The window is going: the view port's events are no longer watched, as
    // the scroll area that holds it is taken apart before this object goes.
    void windowClosing();

    TPrintManager *manager() const { return m_manager.get(); }
    int page() const { return m_page; }
    // In hundredths of a per cent: 10000 is 100 %.
    int zoom() const { return m_zoom; }
    PreviewCanvas *canvas() const { return m_canvas; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool previewShown() const;
    int pageCount() const;
    // Computes the zoom and lays the canvas out for the page on screen.
    void RenderPreview();
    void printTrial(bool fromPreviewOnly);

    TMain &m_main;
    QScrollArea *m_viewPort;
    QComboBox *m_zoomCombo;
    QLabel *m_infoLabel;
    PreviewCanvas *m_canvas;
    std::unique_ptr<TPrintManager> m_manager;
    int m_page = 0;
    int m_zoom = 10000;
};
