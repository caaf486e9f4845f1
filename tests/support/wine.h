// Wine, on which the Windows build's tests run: where it falls short of Windows, a test checks
// everything else and says what it left out.
#pragma once

#include <string_view>

namespace testing_support {

// True when the Windows build runs under Wine rather than on Windows itself.
bool RunsUnderWine();

// Says in the test output what Wine does not do as Windows does, where a test checks the rest.
void NoteWineShortfall(std::string_view shortfall);

}  // namespace testing_support
