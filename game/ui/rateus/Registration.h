#pragma once

namespace UI::RateUs {

// The rate-us popup, its stars and the automatic prompt after a win.
void RegisterTypes();

} // namespace UI::RateUs
