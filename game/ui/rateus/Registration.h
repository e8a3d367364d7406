#pragma once

namespace UI::RateUs {

// The rate-us popup and its stars.
void RegisterTypes();

} // namespace UI::RateUs
