#pragma once

#include "print/AdvPrinters.h"

#include <QPainter>
#include <QPicture>
#include <QStringList>

#include <memory>
#include <vector>

// A printer for tests: it records every job, page and the drawing on each
// page (as a QPicture in device pixels), and can be told to fail.
class RecordingPrinterDevice : public PrinterDevice
{
public:
    struct Page
    {
        PageOrientation orientation = PageOrientation::Portrait;
        std::shared_ptr<QPicture> picture;
    };
    struct Job
    {
        QString title;
        PrinterSettings settings;
        std::vector<Page> pages;
        bool finished = false;
        bool aborted = false;
    };

    explicit RecordingPrinterDevice(const QString &name = QStringLiteral("Drukarka testowa"));

    // What the device offers.
    QString name;
    bool isFile = false;
    bool supportsA4 = true;
    bool canChangeOrientation = true;
    bool supportsCopies = true;
    PrinterSettings defaults;
    int dpi = 600;
    // The unprintable edge of the sheet, in device pixels.
    int marginLeft = 100, marginTop = 100, marginRight = 100, marginBottom = 100;

    // Failures on request: the job cannot start, the page with this 1-based
    // number cannot begin, the job cannot be handed over.
    bool failStart = false;
    int failPage = 0;
    bool failFinish = false;

    // What happened, in order.
    QStringList events;
    // How often the device was asked whether it takes A4 paper.
    mutable int supportsA4Asked = 0;
    // How often the device was asked for its page metrics.
    mutable int metricsAsked = 0;
    std::vector<Job> jobs;

    QString Name() const override { return name; }
    bool IsFile() const override { return isFile; }
    PrinterSettings DefaultSettings() const override { return defaults; }
    bool SupportsA4() const override
    {
        ++supportsA4Asked;
        return supportsA4;
    }
    bool CanChangeOrientation() const override { return canChangeOrientation; }
    bool SupportsCopies() const override { return supportsCopies; }
    DeviceMetrics Metrics(const PrinterSettings &settings) const override;
    void StartJob(const QString &title, const PrinterSettings &settings) override;
    QPainter &StartPage(const PrinterSettings &settings) override;
    void EndPage() override;
    void FinishJob() override;
    void AbortJob() noexcept override;

private:
    std::unique_ptr<QPainter> m_painter;
    bool m_inJob = false;
};

// A printing system made of recording devices; the devices stay reachable
// through the pointers kept here while the printer object owns them.
class RecordingPrinterSystem : public PrinterSystem
{
public:
    // Adds a device that the printer object will list, in this order.
    RecordingPrinterDevice *Add(const QString &name);
    QString defaultName;

    std::vector<std::unique_ptr<PrinterDevice>> Devices() override;
    QString DefaultPrinterName() override { return defaultName; }
    std::unique_ptr<PrinterDevice> DeviceNamed(const QString &name) override;

private:
    std::vector<std::unique_ptr<RecordingPrinterDevice>> m_pending;
};
