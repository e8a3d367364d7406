/*
 * Builds the label that tells senders apart in error lines.
 */
#include "game/analytics/EventSenderAnalytics.h"

namespace Analytics {

std::string EventSenderAnalytics::ToString() const {
    return Name() + " (" + TypeName() + ")";
}

} // namespace Analytics
