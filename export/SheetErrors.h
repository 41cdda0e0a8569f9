#pragma once

#include "document/Errors.h"

namespace sheet {

// The workbook refused something: a cell beyond the sheet, a value or
// formula it cannot hold, a format it does not know, a file it could not
// write. The budget export lets the refusal of a mere format pass and stops
// at any other.
class ESheetError : public Exception
{
public:
    using Exception::Exception;
};

// The largest sheet the file format holds.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

} // namespace sheet
