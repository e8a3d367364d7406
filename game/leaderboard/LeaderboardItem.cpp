/*
 * Shows a leaderboard row and runs its counting animation. Animate stores the end points and start
 * time and registers the row for updates; each update turns elapsed time into a fraction, and
 * ShowCount writes the blended values through SetPlace and SetScore. The _counting flag marks a
 * running count, and StopCounting clears it along with the registration.
 */
#include "game/leaderboard/LeaderboardItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UpdateSystem.h"
#include "game/core/UpdateSystemExt.h"
#include "game/utility/StringCache.h"

#include <algorithm>

namespace UI::Leaderboard {

Engine::Result<void> LeaderboardItem::Validate() const {
    if (_placeText.Get() == nullptr || _nameText.Get() == nullptr || _scoreText.Get() == nullptr) {
        return Engine::Result<void>::Failure(
            "_placeText, _nameText and _scoreText must all name texts of the row");
    }
    if (_normalState.Get() == nullptr || _highlightState.Get() == nullptr) {
        return Engine::Result<void>::Failure(
            "_normalState and _highlightState must both name the row's backgrounds");
    }
    if (_rectTransform.Get() == nullptr) {
        return Engine::Result<void>::Failure("_rectTransform is not set: name the row's rectangle");
    }
    return Engine::Result<void>::Success();
}

Engine::UI::RectTransform* LeaderboardItem::RectTransform() const {
    return _rectTransform.Get();
}

void LeaderboardItem::SetPlace(int place) {
    _place = place;
    if (Engine::UI::Text* text = _placeText.Get()) {
        text->SetText(Utility::StringCache::CachedString(std::int32_t{place}));
    }
}

const std::string& LeaderboardItem::Nickname() const {
    // The stored name stands in only when the text object is gone.
    const Engine::UI::Text* text = _nameText.Get();
    return text != nullptr ? text->GetText() : _nickname;
}

void LeaderboardItem::SetNickname(const std::string& nickname) {
    _nickname = nickname;
    if (Engine::UI::Text* text = _nameText.Get()) {
        text->SetText(nickname);
    }
}

void LeaderboardItem::SetScore(int score) {
    _score = score;
    if (Engine::UI::Text* text = _scoreText.Get()) {
        text->SetText(Utility::StringCache::CachedString(std::int32_t{score}));
    }
}

void LeaderboardItem::Animate(int startPlace, int endPlace, int startScore, int endScore, float duration) {
    _startPlace = static_cast<float>(startPlace);
    _endPlace = static_cast<float>(endPlace);
    _startScore = static_cast<float>(startScore);
    _endScore = static_cast<float>(endScore);
    _duration = duration;
    _startAnimTime = UpdateSys::UpdateSystem::TimeTotal;
    // StopCounting comes first because an earlier count may still be registered, and its next
    // update would otherwise go on from the new fields.
    if (!IsActiveAndEnabled()) {
        StopCounting();
        ShowCount(1.0f);
        return;
    }
    _counting = true;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void LeaderboardItem::OnSystemUpdate(float) {
    // Progress comes from the start time, not from summed deltas, so frame length adds no drift. A
    // duration of 0 counts as finished, which also avoids dividing by zero.
    const float a =
        _duration > 0.0f ? (UpdateSys::UpdateSystem::TimeTotal - _startAnimTime) / _duration : 1.0f;
    ShowCount(a);
    if (a >= 1.0f) {
        StopCounting();
    }
}

void LeaderboardItem::ShowCount(float a) {
    // The last update usually lands past the end, so the clamp makes the count stop exactly on its
    // end values. The casts drop the fraction: from place 50 to 43, halfway is 46.5 and shows 46.
    const float t = std::clamp(a, 0.0f, 1.0f);
    SetPlace(static_cast<int>(_startPlace + (_endPlace - _startPlace) * t));
    SetScore(static_cast<int>(_startScore + (_endScore - _startScore) * t));
}

void LeaderboardItem::StopCounting() {
    if (_counting) {
        _counting = false;
        UpdateSys::UpdateSystemExt::StopUpdate(this);
    }
}

void LeaderboardItem::FinishAnimation() {
    // An idle row is left alone, so values set directly since the last count are not overwritten
    // by its old end values.
    if (_counting) {
        StopCounting();
        ShowCount(1.0f);
    }
}

void LeaderboardItem::OnDisable() {
    // A board hidden mid-count shows the end values when it comes back, not a number in between.
    FinishAnimation();
}

void LeaderboardItem::ToggleHighlight(bool state) {
    if (Engine::GameObject* highlight = _highlightState.Get()) {
        highlight->SetActive(state);
    }
    if (Engine::GameObject* normal = _normalState.Get()) {
        normal->SetActive(!state);
    }
}

} // namespace UI::Leaderboard
