/*
 * Runs the popup from request to stored answer. ShowRateUs arrives in OnShowRequest, which records
 * the reason and the lobby flag and calls Show; Show either starts the animation or closes at
 * once. Star clicks come back through the _starButtonPressed stream and pick the rating, and the
 * rate and cancel handlers write the profile, publish tracking and call Hide. Hide is the one
 * place here that requests the lobby, so code that closes the popup must go through it.
 */
#include "game/ui/rateus/RateUsScreen.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Url.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/rateus/StarButton.h"
#include "game/utility/EngineExt.h"

#include <cmath>

namespace UI::RateUs {
namespace {

using Engine::Result;
using Profile::PlayerProfile;
namespace Tween = Engine::Tween;

void SetScale(Engine::GameObject* target, float scale) {
    if (target != nullptr) {
        target->GetTransform().SetLocalScale(glm::vec3(scale));
    }
}

bool Seconds(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

} // namespace

Result<void> RateUsScreen::Validate() const {
    struct Required {
        bool Set;
        const char* Error;
    };
    const Required required[] = {
        {_root.Get() != nullptr, "_root is not set: name the popup"},
        {_cg.Get() != nullptr, "_cg is not set: name the popup's CanvasGroup"},
        {_rateBtn.Get() != nullptr, "_rateBtn is not set: name the rate button"},
        {_rateBtnTrm.Get() != nullptr, "_rateBtnTrm is not set: name the rate button's object"},
        {_rateText.Get() != nullptr, "_rateText is not set: name the rate button's label"},
        {_cancelBtn.Get() != nullptr, "_cancelBtn is not set: name the cancel button"},
        {_noThanksTrm.Get() != nullptr, "_noThanksTrm is not set: name the cancel button's object"},
        {!_starButtons.empty(), "_starButtons is empty: list the stars, one star first"},
    };
    for (const Required& r : required) {
        if (!r.Set) {
            return Result<void>::Failure(r.Error);
        }
    }
    for (std::size_t i = 0; i < _starButtons.size(); ++i) {
        if (_starButtons[i].Get() == nullptr) {
            return Result<void>::Failure("_starButtons[" + std::to_string(i) + "] names no StarButton");
        }
    }
    // _storePageUrl is only a prefix; OpenStore tests the full address again once the identifier
    // is added.
    if (!Engine::Platform::IsAllowedUrl(_storePageUrl)) {
        return Result<void>::Failure("_storePageUrl '" + _storePageUrl +
                                     "' is not a store link: only market: and https: links are opened");
    }
    if (DelayBetweenShowsInSeconds < 0 || _levelsToShowFirstTime < 0 || _levelsToShowSecondTime < 0 ||
        _sessionsToShowAfter < 0) {
        return Result<void>::Failure("DelayBetweenShowsInSeconds and the level and session counts must be 0 "
                                     "or more");
    }
    if (!Seconds(_minMaxAnimDuration.x) || !Seconds(_minMaxAnimDuration.y) ||
        _minMaxAnimDuration.y < _minMaxAnimDuration.x) {
        return Result<void>::Failure("_minMaxAnimDuration must be (min, max) with 0 <= min <= max seconds");
    }
    if (!Seconds(_animNoThanksAfter) || !Seconds(_fadeDuration)) {
        return Result<void>::Failure("_animNoThanksAfter and _fadeDuration must be 0 or more seconds");
    }
    // NaN is neither below 0 nor above 1, so the range tests alone would accept it.
    if (!std::isfinite(_rateTextTransparency) || _rateTextTransparency < 0.0f ||
        _rateTextTransparency > 1.0f) {
        return Result<void>::Failure("_rateTextTransparency must be within 0..1");
    }
    return Result<void>::Success();
}

bool RateUsScreen::IsVisible() const {
    const Engine::GameObject* root = _root.Get();
    return root != nullptr && root->ActiveInHierarchy();
}

// Counts from 1 while the list counts from 0: Star(3) returns _starButtons[2].
StarButton* RateUsScreen::Star(int stars) const {
    if (stars < 1 || stars > StarCount()) {
        return nullptr;
    }
    return _starButtons[static_cast<std::size_t>(stars - 1)].Get();
}

void RateUsScreen::Awake() {
    InitButtons();
    // Must be set before the Hide(true) below, which calls it: calling an empty std::function
    // throws. The root is looked up at each call, so one that has gone is skipped.
    _disableRoot = [this] {
        if (Engine::GameObject* root = _root.Get()) {
            root->SetActive(false);
        }
    };
    Own(_starButtonPressed.Subscribe([this](int index) { OnStarButtonPressed(index); }));
    if (Engine::UI::Button* rate = _rateBtn.Get()) {
        Own(rate->OnClick().Subscribe([this](Engine::Unit) { OnRatePressed(); }));
    }
    if (Engine::UI::Button* cancel = _cancelBtn.Get()) {
        Own(cancel->OnClick().Subscribe([this](Engine::Unit) { OnCancelPressed(); }));
    }
    Own(Data::Hub::ShowRateUs.Subscribe(
        [this](const Data::RateUs::RateUsRequest& request) { OnShowRequest(request); }));
    Hide(true);
}

void RateUsScreen::OnDestroy() {
    // _disableRoot captures this, so a fade-out must not complete after the popup has gone.
    StopAnimations();
    // The stars report into this popup's stream; it goes now.
    for (const Engine::Weak<StarButton>& star : _starButtons) {
        if (StarButton* s = star.Get()) {
            s->Init(s->Index(), nullptr);
        }
    }
}

void RateUsScreen::InitButtons() {
    for (std::size_t i = 0; i < _starButtons.size(); ++i) {
        if (StarButton* star = _starButtons[i].Get()) {
            // The place in the list becomes the index, so the list's order decides how many stars
            // each button gives.
            star->Init(static_cast<int>(i), &_starButtonPressed);
        }
    }
}

bool RateUsScreen::IsTimePassed() const {
    const std::int64_t now = Engine::Platform::UnixTimeSeconds();
    // The limit is inclusive: with 86400 s, a cancel at 1000 allows a prompt from 87400 on. A
    // clock set back before the cancel gives a negative difference, which counts as not passed.
    return now - PlayerProfile::RateUsData().LastCancelTime >= DelayBetweenShowsInSeconds;
}

bool RateUsScreen::ShouldShowRateUs() const {
    const Data::RateUs::RateUsData data = PlayerProfile::RateUsData();
    if (data.RateUsDeniedCompletely) {
        return false;
    }
    // Tested before the first cancel because that flag stays set after the second. With the
    // defaults, a first cancel asks for 1 won level and a second for 5; with no cancel yet, only
    // the session count matters, 5 or more.
    if (data.RateUsSecondCancel) {
        return IsTimePassed() && data.RateUsLevels >= _levelsToShowSecondTime;
    }
    if (data.RateUsFirstCancel) {
        return IsTimePassed() && data.RateUsLevels >= _levelsToShowFirstTime;
    }
    return PlayerProfile::TotalSessionsPlayed() >= _sessionsToShowAfter;
}

void RateUsScreen::OnShowRequest(const Data::RateUs::RateUsRequest& request) {
    // Set before Show, since Show may call Hide at once, and Hide reads the flag to decide about
    // the lobby.
    _transitionToMainMenu = request.ShouldTransitionToLobby;
    _showReason = request.ShouldTransitionToLobby ? ReasonAuto : ReasonUser;
    ToggleRateBtn(false);
    Show(request.IsCalledFromSettings);
}

void RateUsScreen::Show(bool fromMainMenu) {
    if (!fromMainMenu && !ShouldShowRateUs()) {
        Hide(true);
        return;
    }
    // Also stops a fade-out left from the last close, which would otherwise switch the root off
    // again when it ended.
    PlayShowAnimation();
    ResetButtonState();
    _shown = true;
    if (Engine::GameObject* root = _root.Get()) {
        root->SetActive(true);
    }
}

void RateUsScreen::Hide(bool instantly) {
    StopAnimations();
    _shown = false;
    if (instantly) {
        _disableRoot();
    } else if (Engine::UI::CanvasGroup* cg = _cg.Get()) {
        _fadeOut = Engine::UI::Tweens::Fade(*cg, 0.0f, _fadeDuration).OnComplete(_disableRoot);
    } else {
        _disableRoot();
    }
    // Cleared before publishing, so the request goes out once even if a subscriber calls Hide
    // again. It does not wait for the fade-out.
    if (_transitionToMainMenu) {
        _transitionToMainMenu = false;
        Data::Hub::RequestLobbyTransition.Publish();
    }
}

// Plays in order: fade in, rate button, pause, cancel button. With the defaults the cancel button
// starts to grow after 0.15 + (0.15 to 0.2) + 1.0 = 1.3 to 1.35 s. A missing part is left out and
// the rest moves forward.
void RateUsScreen::PlayShowAnimation() {
    StopAnimations();
    Engine::GameObject* rate = _rateBtnTrm.Get();
    Engine::GameObject* noThanks = _noThanksTrm.Get();
    Engine::UI::CanvasGroup* cg = _cg.Get();
    SetScale(rate, 0.001f);
    SetScale(noThanks, 0.0f);
    if (cg != nullptr) {
        cg->SetAlpha(0.0f);
    }
    _showSequence = Tween::NewSequence();
    _showSequence.SetTarget(this);
    if (cg != nullptr) {
        _showSequence.Append(Engine::UI::Tweens::Fade(*cg, 1.0f, _fadeDuration));
    }
    if (rate != nullptr) {
        _showSequence.Append(Tween::Scale(*rate, 1.0f, RandomPopDuration()).SetEase(Tween::Ease::InOutBack));
    }
    _showSequence.AppendInterval(_animNoThanksAfter);
    if (noThanks != nullptr) {
        _showSequence.Append(Tween::Scale(*noThanks, 1.0f, RandomPopDuration()).SetEase(Tween::Ease::Linear));
    }
}

void RateUsScreen::ResetButtonState() {
    _lastSelectedIndex = -1;
    for (const Engine::Weak<StarButton>& star : _starButtons) {
        if (StarButton* s = star.Get()) {
            // Sent without an event, as a report would come back into OnStarButtonPressed, which
            // calls this method, without end.
            s->ToggleState(false, false);
        }
    }
}

void RateUsScreen::ToggleRateBtn(bool state) {
    if (Engine::UI::Text* label = _rateText.Get()) {
        label->SetAlpha(state ? 1.0f : _rateTextTransparency);
    }
    if (Engine::UI::Button* rate = _rateBtn.Get()) {
        rate->SetInteractable(state);
    }
}

void RateUsScreen::OnStarButtonPressed(int index) {
    if (!_shown) {
        return;
    }
    ResetButtonState();
    // Must follow ResetButtonState, which sets the index to -1. Index 2 lights stars 0, 1 and 2,
    // whatever was lit before, for a rating of 3.
    _lastSelectedIndex = index;
    for (const Engine::Weak<StarButton>& star : _starButtons) {
        if (StarButton* s = star.Get()) {
            s->ToggleState(s->Index() <= index, false);
        }
    }
    ToggleRateBtn(true);
}

void RateUsScreen::OnRatePressed() {
    if (!_shown || _lastSelectedIndex < 0) {
        return;
    }
    const int rating = _lastSelectedIndex + 1;
    // Index 4 is a rating of 5 and opens the store; index 3 gives 4 and goes straight on to
    // saving.
    if (rating >= 5) {
        OpenStore();
    }
    // Read, changed and written back whole, so the other stored fields keep their values. Saved
    // before Hide, which may start the move to the lobby.
    Data::RateUs::RateUsData data = PlayerProfile::RateUsData();
    data.RateUsDeniedCompletely = true;
    PlayerProfile::SetRateUsData(data);
    Data::Hub::TrackRateUs.Publish(Data::Analytics::RateUsTrackData{_showReason, rating});
    Hide(false);
}

void RateUsScreen::OnCancelPressed() {
    if (!_shown) {
        return;
    }
    // Copied first because Hide clears the flag.
    const bool automatic = _transitionToMainMenu;
    Hide(false);
    // A rating of 0 marks a cancel; chosen ratings start at 1.
    Data::Hub::TrackRateUs.Publish(Data::Analytics::RateUsTrackData{_showReason, 0});
    if (!automatic) {
        return;
    }
    Data::RateUs::RateUsData data = PlayerProfile::RateUsData();
    // From the second cancel on both flags are set, so later cancels only restart the count and
    // the time.
    if (data.RateUsFirstCancel) {
        data.RateUsSecondCancel = true;
    } else {
        data.RateUsFirstCancel = true;
    }
    data.RateUsLevels = 0;
    data.LastCancelTime = Engine::Platform::UnixTimeSeconds();
    PlayerProfile::SetRateUsData(data);
}

void RateUsScreen::OpenStore() {
    const std::string& id = Engine::Application::Identifier();
    // The identifier becomes part of the address, so it is checked before joining. Returning early
    // only skips the page: OnRatePressed still stores the answer and closes the popup.
    if (!Engine::Platform::IsValidIdentifier(id)) {
        Engine::Log::Warning("{}the application identifier '{}' is not valid: the store page is not opened",
                             Utility::EngineExt::ComponentName(*this), id);
        return;
    }
    const std::string url = _storePageUrl + id;
    if (!Engine::Platform::IsAllowedUrl(url)) {
        Engine::Log::Warning("{}refused to open '{}': only market: and https: links are opened",
                             Utility::EngineExt::ComponentName(*this), url);
        return;
    }
    Engine::Platform::OpenUrl(url);
}

void RateUsScreen::StopAnimations() {
    _showSequence.Kill();
    _showSequence = {};
    _fadeOut.Kill();
    _fadeOut = {};
}

float RateUsScreen::RandomPopDuration() const {
    return Engine::Random::Range(_minMaxAnimDuration.x, _minMaxAnimDuration.y);
}

} // namespace UI::RateUs
