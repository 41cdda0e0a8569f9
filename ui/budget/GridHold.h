#pragma once

#include "grid/StringGridEx.h"

#include <functional>
#include <utility>

// While it lives, a typed grid raises no change event and does not repaint;
// its change handler and its painting come back on every way out, an
// exception included, so that a failed change never leaves the grid frozen.
class GridHold
{
public:
    explicit GridHold(TStringGridEx *grid) : m_grid(grid), m_onChange(std::exchange(grid->OnChange, nullptr))
    {
        m_grid->BeginUpdate();
    }
    ~GridHold()
    {
        m_grid->OnChange = std::move(m_onChange);
        m_grid->EndUpdate();
    }
    GridHold(const GridHold &) = delete;
    GridHold &operator=(const GridHold &) = delete;

private:
    TStringGridEx *m_grid;
    std::function<void(TStringGridEx *)> m_onChange;
};
