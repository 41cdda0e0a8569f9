/*
 * Runs work and turns any exception into an error box through messages, or into silence for
 * SilentAbort, returning false in either case.
 */
#include "document/Guard.h"

#include "document/Errors.h"
#include "document/UserMessages.h"

#include <new>

bool RunGuarded(UserMessages &messages, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const SilentAbort &) {
    } catch (const Exception &e) {
        messages.showError(e.message());
    } catch (const std::bad_alloc &) {
        // Caught before std::exception, its base, so it shows a fixed text.
        messages.showError(QStringLiteral("Za mało pamięci, aby dokończyć operację."));
    } catch (const std::exception &e) {
        messages.showError(QString::fromUtf8(e.what()));
    } catch (...) {
        messages.showError(QStringLiteral("Nieznany błąd programu."));
    }
    return false;
}
