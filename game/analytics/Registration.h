#pragma once
namespace Analytics {
// Registers the tracker, the senders and the start-up integrations with the data registry.
void RegisterTypes();
} // namespace Analytics
