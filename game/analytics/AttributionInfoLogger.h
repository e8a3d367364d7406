#pragma once
// Logs the attribution service's state at its first frame, two information lines tagged with the
// service's name: "[Attribution Info] Enabled: False" and "[Attribution Info] Version: 1.0.0".
// The service is enabled by its app token, a setting of this component (empty: disabled).
#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace Integration {

class AttributionInfoLogger : public Engine::Component {
public:
    static constexpr std::string_view SdkName = "Attribution";
    static constexpr std::string_view SdkVersion = "1.0.0";

    template <class B>
    static void Describe(B& b) {
        b.Field("_appToken", &AttributionInfoLogger::_appToken);
    }

    bool SdkEnabled() const { return !_appToken.empty(); }

private:
    void Start() override;

    std::string _appToken;
};

} // namespace Integration
