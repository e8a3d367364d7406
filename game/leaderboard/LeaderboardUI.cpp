#include "game/leaderboard/LeaderboardUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/Asset.h"
#include "engine/data/SceneLoader.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/leaderboard/LeaderboardConfig.h"
#include "game/leaderboard/LeaderboardItem.h"
#include "game/leaderboard/PlayersNames.h"
#include "game/levels/StatsTracker.h"
#include "game/profile/PlayerProfile.h"

#include <algorithm>
#include <cmath>

namespace UI::Leaderboard {

using Profile::PlayerProfile;

namespace {

constexpr const char* PlayerNickname = "Player";
// Pauses of the climb that have no field of their own.
constexpr float PauseBeforeClimb = 0.5f;
constexpr float PauseAfterClimb = 0.5f;
constexpr float PauseBeforeShift = 0.15f;

const Engine::UI::RectTransform* PrefabRect(const Engine::Data::Template& prefab) {
    return prefab.Prototype().GetComponent<Engine::UI::RectTransform>();
}

bool Finite(float v) {
    return std::isfinite(v);
}

constexpr float MinFade = 0.01f;

// One move of a row's height on the board, with the tweens' default ease.
struct Scroll {
    float Start;
    float Duration;
    float From;
    float To;
};

// The linear progress at which the default ease reaches `eased` (the eases are monotonic).
float UnEase(float eased) {
    float lo = 0.0f;
    float hi = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (lo + hi);
        (Engine::Tween::Evaluate(Engine::Tween::DefaultEase, mid) < eased ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}

// When a row moving down by `first` then `second` passes the height `y`.
float CrossingTime(const Scroll& first, const Scroll& second, float y) {
    for (const Scroll& s : {first, second}) {
        if (y <= s.From && y >= s.To && s.From > s.To) {
            return s.Start + s.Duration * UnEase((s.From - y) / (s.From - s.To));
        }
    }
    return y > first.From ? first.Start : second.Start + second.Duration;
}

} // namespace

Engine::Result<void> LeaderboardUI::Validate() const {
    using R = Engine::Result<void>;
    if (_config == nullptr || _playersNames == nullptr) {
        return R::Failure(
            "_config and _playersNames must name the leaderboard's configuration and name list");
    }
    if (_itemsParent.Get() == nullptr || _bottomPoint.Get() == nullptr) {
        return R::Failure("_itemsParent and _bottomPoint must name interface rectangles");
    }
    if (_itemPrefab == nullptr) {
        return R::Failure("_itemPrefab is not set: name the row template");
    }
    if (_itemPrefab->Prototype().GetComponent<LeaderboardItem>() == nullptr) {
        return R::Failure("_itemPrefab's root has no LeaderboardItem");
    }
    const Engine::UI::RectTransform* rect = PrefabRect(*_itemPrefab);
    if (rect == nullptr || rect->AnchorMin().y != rect->AnchorMax().y) {
        return R::Failure(
            "_itemPrefab's root needs a RectTransform of fixed height (anchors not stretched vertically)");
    }
    if (_itemsAmount < 1 || _itemsAmount > 1000) {
        return R::Failure("_itemsAmount must be 1 to 1000");
    }
    if (_itemsBellowPlayer < 0 || _itemsBellowPlayer >= _itemsAmount) {
        return R::Failure("_itemsBellowPlayer must be 0 or more and below _itemsAmount");
    }
    if (_visibleRows < 0) {
        return R::Failure("_visibleRows must be 0 (every row) or more");
    }
    if (!Finite(_spacing) || !Finite(_itemScale)) {
        return R::Failure("_spacing and _itemScale must be finite numbers");
    }
    for (float seconds : {_startDelay, _scaleDuration, _firstScrollDuration, _secondScrollDuration}) {
        if (!Finite(seconds) || seconds < 0.0f) {
            return R::Failure("_startDelay and the durations must be 0 or more seconds");
        }
    }
    return R::Success();
}

LeaderboardItem* LeaderboardUI::Item(int index) const {
    if (index < 0 || index >= ItemCount()) {
        return nullptr;
    }
    return _items[static_cast<std::size_t>(index)].Get();
}

float LeaderboardUI::ItemHeight() const {
    const Engine::UI::RectTransform* rect = _itemPrefab != nullptr ? PrefabRect(*_itemPrefab) : nullptr;
    return rect != nullptr ? rect->SizeDelta().y : 0.0f;
}

int LeaderboardUI::FirstVisibleSlot() const {
    return _visibleRows > 0 ? std::max(ItemCount() - _visibleRows, 0) : 0;
}

float LeaderboardUI::RowStep() const {
    return ItemHeight() + _spacing;
}

void LeaderboardUI::ShowScores() {
    // A board shown again mid-climb settles the old climb before the new one is built on it.
    FinishAnimation();
    CheckPlayerData();
    CreateItems();
    PlaceItems();
    GenerateScores();
    DetermineEnabledItems();
    if (_startScore != _finalScore) {
        PlayAnimation();
    }
}

void LeaderboardUI::OnDisable() {
    FinishAnimation();
}

void LeaderboardUI::FinishAnimation() {
    if (_animSequence.IsActive()) {
        _animSequence.Complete();
    }
    _animSequence = {};
    for (const Engine::Weak<LeaderboardItem>& weak : _items) {
        if (LeaderboardItem* item = weak.Get()) {
            item->FinishAnimation();
        }
    }
}

void LeaderboardUI::CheckPlayerData() {
    if (PlayerProfile::PlaceInLeaderboard() == 0) {
        PlayerProfile::SetPlaceInLeaderboard(_config->StartPlayerPosition());
    } else if (PlayerProfile::PlaceInLeaderboard() == 1) {
        // A player who reached the top starts again lower down.
        PlayerProfile::SetPlaceInLeaderboard(Engine::Random::Range(_itemsAmount + 1, 100));
    }
    const int killings = PlayerProfile::Killings();
    const Player::StatsTracker* tracker = Player::StatsTracker::Instance();
    // Without a tracker nothing counted this level's kills: no climb.
    int killingsBefore = tracker != nullptr ? tracker->KillingsBeforeLevel() : killings;
    // Kills already shown climb once: a board shown twice for one level doesn't climb again.
    if (_shownKillings >= 0) {
        killingsBefore = std::max(killingsBefore, _shownKillings);
    }
    // Fewer kills than at the level's start (a reset profile): nothing was gained.
    killingsBefore = std::min(killingsBefore, killings);
    _shownKillings = killings;
    _startScore = killingsBefore;
    _finalScore = killings;
    _startPlace = PlayerProfile::PlaceInLeaderboard();

    // Never past place 1, never more places than kills in the level.
    int boost = _config->PlayerBoost();
    boost = std::min(boost, _startPlace - 1);
    boost = std::min(boost, killings - killingsBefore);
    boost = std::max(boost, 0);
    _currentPlayerBoost = boost;

    _finalPlace = _startPlace - boost;
    PlayerProfile::SetPlaceInLeaderboard(_finalPlace);
    // The level's end saved the profile before this show: keep the new place too.
    PlayerProfile::SaveProgress();
}

void LeaderboardUI::CreateItems() {
    Engine::UI::RectTransform* parent = _itemsParent.Get();
    if (parent == nullptr || _itemPrefab == nullptr) {
        return;
    }
    // Rows destroyed from outside are made again.
    std::erase_if(_items, [](const Engine::Weak<LeaderboardItem>& weak) { return weak.Get() == nullptr; });
    while (ItemCount() < _itemsAmount) {
        Engine::GameObject* row = Engine::Data::Instantiate(*_itemPrefab, &parent->Owner().GetTransform());
        LeaderboardItem* item = row != nullptr ? row->GetComponent<LeaderboardItem>() : nullptr;
        if (item == nullptr) {
            return; // Instantiate has said why
        }
        _items.emplace_back(item);
    }
}

void LeaderboardUI::PlaceItems() {
    const Engine::UI::RectTransform* bottom = _bottomPoint.Get();
    const glm::vec2 origin = bottom != nullptr ? bottom->AnchoredPosition() : glm::vec2(0.0f);
    const float step = RowStep();
    _placedPositions.assign(_items.size(), origin);
    float y = origin.y;
    for (int i = ItemCount() - 1; i >= 0; --i) {
        _placedPositions[static_cast<std::size_t>(i)] = {origin.x, y};
        if (LeaderboardItem* item = Item(i)) {
            if (Engine::UI::RectTransform* rect = item->RectTransform()) {
                rect->SetAnchoredPosition({origin.x, y});
            }
        }
        y += step;
    }
    FitItemsToParent();
}

void LeaderboardUI::FitItemsToParent() {
    Engine::UI::RectTransform* parent = _itemsParent.Get();
    if (!_fitToParent || parent == nullptr || _itemPrefab == nullptr || _placedPositions.empty()) {
        return;
    }
    const Engine::UI::RectTransform* row = PrefabRect(*_itemPrefab);
    if (row == nullptr) {
        return;
    }
    // The top edge of the window's top row, above the parent's bottom edge.
    const std::size_t top =
        std::min(static_cast<std::size_t>(FirstVisibleSlot()), _placedPositions.size() - 1);
    const float needed = _placedPositions[top].y + ItemHeight() * (1.0f - row->Pivot().y);
    const Engine::UI::UiRect available = parent->Rect();
    const float scale =
        needed > available.Height && available.Height > 0.0f ? available.Height / needed : 1.0f;
    // Shrunk rows still span the parent's width, the player's row too while it is scaled up.
    const float width = available.Width / (scale * std::max(_itemScale, 1.0f));
    for (const Engine::Weak<LeaderboardItem>& weak : _items) {
        LeaderboardItem* item = weak.Get();
        Engine::UI::RectTransform* rect = item != nullptr ? item->RectTransform() : nullptr;
        if (rect != nullptr && width > 0.0f) {
            rect->SetSizeDelta({width, rect->SizeDelta().y});
        }
    }
    parent->Owner().GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void LeaderboardUI::GenerateScores() {
    _playerItemId = _itemsAmount - _itemsBellowPlayer - 1;
    for (int i = 0; i < ItemCount(); ++i) {
        if (LeaderboardItem* item = Item(i)) {
            item->ToggleHighlight(i == _playerItemId);
            item->Owner().GetTransform().SetLocalScale(glm::vec3(1.0f));
            if (Engine::UI::CanvasGroup* group = item->Owner().GetComponent<Engine::UI::CanvasGroup>()) {
                group->SetAlpha(i >= FirstVisibleSlot() ? 1.0f : 0.0f);
            }
        }
    }
    if (LeaderboardItem* player = Item(_playerItemId)) {
        Engine::Transform& transform = player->Owner().GetTransform();
        if (Engine::Transform* parent = transform.Parent()) {
            transform.SetSiblingIndex(parent->ChildCount() - 1); // drawn above the rows it passes
        }
        player->SetPlace(_startPlace);
        player->SetNickname(PlayerNickname);
        player->SetScore(_startScore);
    }
    GenerateScoresBelowPlayer();
    GenerateScoresAbovePlayer();
}

void LeaderboardUI::GenerateScoresBelowPlayer() {
    // The first row below shares the player's place until the climb moves it down one.
    int place = _startPlace;
    int score = _startScore - 1;
    for (int i = _playerItemId + 1; i < ItemCount(); ++i) {
        if (LeaderboardItem* item = Item(i)) {
            item->SetPlace(place);
            item->SetNickname(_playersNames->GetRandomName());
            item->SetScore(std::max(score, 0));
        }
        place += 1;
        score -= Engine::Random::Range(1, 4);
    }
}

void LeaderboardUI::GenerateScoresAbovePlayer() {
    int place = _startPlace - 1;
    const int boost = _currentPlayerBoost;
    // The rows the player overtakes, nearest first, their scores between the player's old and new.
    const float from = static_cast<float>(_startScore + 1);
    const float to = static_cast<float>(_finalScore - 1);
    for (int k = 0; k < boost; ++k) {
        if (LeaderboardItem* item = Item(_playerItemId - 1 - k)) {
            const float t = static_cast<float>(k) / static_cast<float>(boost);
            item->SetPlace(place);
            item->SetNickname(_playersNames->GetRandomName());
            item->SetScore(static_cast<int>(from + (to - from) * t));
        }
        place -= 1;
    }
    int score = _finalScore + Engine::Random::Range(1, 4);
    for (int i = _playerItemId - boost - 1; i >= 0; --i) {
        if (LeaderboardItem* item = Item(i)) {
            item->SetPlace(place);
            item->SetNickname(_playersNames->GetRandomName());
            item->SetScore(score);
        }
        place -= 1;
        score += Engine::Random::Range(1, 4);
    }
}

void LeaderboardUI::DetermineEnabledItems() {
    // Near the top of the board the rows that would show place 0 or less are hidden.
    for (const Engine::Weak<LeaderboardItem>& weak : _items) {
        if (LeaderboardItem* item = weak.Get()) {
            item->Owner().SetActive(item->Place() > 0);
        }
    }
}

int LeaderboardUI::FinalSlot(int index) const {
    if (index == _playerItemId) {
        return index;
    }
    const bool overtaken = index >= _playerItemId - _currentPlayerBoost && index < _playerItemId;
    return index + _currentPlayerBoost + (overtaken ? 1 : 0);
}

void LeaderboardUI::PlayAnimation() {
    LeaderboardItem* player = Item(_playerItemId);
    if (player == nullptr) {
        return;
    }
    const int boost = _currentPlayerBoost;
    const float step = RowStep();
    const int firstShifted = _playerItemId - boost;

    const float scaleUpAt = _startDelay;
    const float climbAt = scaleUpAt + _scaleDuration + PauseBeforeClimb;
    const float settleAt = climbAt + _firstScrollDuration;
    const float shiftAt = settleAt + std::max(PauseAfterClimb, _secondScrollDuration) + PauseBeforeShift;

    Engine::Tween::SequenceHandle sequence = Engine::Tween::NewSequence();
    sequence.SetTarget(&Owner());
    sequence.Insert(scaleUpAt, Engine::Tween::Scale(player->Owner(), _itemScale, _scaleDuration));
    sequence.InsertCallback(climbAt, [this] {
        if (LeaderboardItem* row = Item(_playerItemId)) {
            row->Animate(_startPlace, _finalPlace, _startScore, _finalScore, _firstScrollDuration);
        }
    });
    _leavingRows.clear();
    const Engine::UI::RectTransform* prefabRect = PrefabRect(*_itemPrefab);
    const float pivotY = prefabRect != nullptr ? prefabRect->Pivot().y : 0.5f;
    const float rowBelowPivot = ItemHeight() * pivotY;
    const float rowAbovePivot = ItemHeight() * (1.0f - pivotY);
    // The bottom edge of the lowest row: the board's bottom.
    const float edgeY = _placedPositions.empty() ? 0.0f : _placedPositions.back().y - rowBelowPivot;
    const int firstVisible = FirstVisibleSlot();
    // The top edge of the window's top row.
    const float topEdgeY = _placedPositions.empty()
                               ? 0.0f
                               : _placedPositions[static_cast<std::size_t>(firstVisible)].y + rowAbovePivot;
    // The slot RefillTop puts the next row pushed out at the bottom into (see there).
    int refillSlot = RefillStartSlot();
    for (int i = 0; i < ItemCount(); ++i) {
        LeaderboardItem* item = Item(i);
        Engine::UI::RectTransform* rect = item != nullptr ? item->RectTransform() : nullptr;
        if (i == _playerItemId || rect == nullptr || !item->Owner().ActiveSelf()) {
            continue; // the player's row stays put; hidden rows don't move
        }
        const glm::vec2 at = rect->AnchoredPosition();
        sequence.Insert(climbAt,
                        Engine::UI::Tweens::AnchorPos(*rect, {at.x, at.y - static_cast<float>(boost) * step},
                                                      _firstScrollDuration));
        if (i >= firstShifted && i < _playerItemId) {
            // The overtaken rows drop in right below the player's row. The rows below it are
            // already where they belong: one more step would leave a slot empty under the
            // overtaken rows.
            const glm::vec2 placed = _placedPositions[static_cast<std::size_t>(i)];
            sequence.Insert(settleAt, Engine::UI::Tweens::AnchorPos(
                                          *rect, {placed.x, placed.y - static_cast<float>(boost + 1) * step},
                                          _secondScrollDuration));
        }
        const Scroll first{climbAt, _firstScrollDuration, at.y, at.y - static_cast<float>(boost) * step};
        const Scroll second{settleAt, i < _playerItemId ? _secondScrollDuration : 0.0f, first.To,
                            first.To - (i < _playerItemId ? step : 0.0f)};
        Engine::UI::CanvasGroup* group = item->Owner().GetComponent<Engine::UI::CanvasGroup>();
        if (group != nullptr && i < firstVisible && FinalSlot(i) >= firstVisible) {
            // Nothing clips the board: a row from above the window fades in across its top edge.
            const float from = CrossingTime(first, second, topEdgeY + rowBelowPivot);
            const float to = CrossingTime(first, second, topEdgeY - rowAbovePivot);
            sequence.Insert(from, Engine::UI::Tweens::Fade(*group, 1.0f, std::max(to - from, MinFade))
                                      .SetEase(Engine::Tween::Ease::Linear));
        }
        if (FinalSlot(i) >= ItemCount()) {
            // Slides out under the board: it fades as it goes and comes back at the top.
            _leavingRows.push_back(i);
            const bool backInView = refillSlot >= firstVisible;
            --refillSlot;
            if (group != nullptr) {
                // The row fades while it crosses the board's bottom edge.
                const float from = CrossingTime(first, second, edgeY + rowBelowPivot);
                const float to = CrossingTime(first, second, edgeY - rowAbovePivot);
                sequence.Insert(from, Engine::UI::Tweens::Fade(*group, 0.0f, std::max(to - from, MinFade))
                                          .SetEase(Engine::Tween::Ease::Linear));
                if (backInView) {
                    sequence.Insert(shiftAt, Engine::UI::Tweens::Fade(*group, 1.0f, _scaleDuration));
                }
            }
        }
    }
    sequence.InsertCallback(shiftAt, [this, firstShifted] {
        for (int i = std::max(firstShifted, 0); i < ItemCount(); ++i) {
            LeaderboardItem* item = Item(i);
            if (item != nullptr && i != _playerItemId) {
                item->SetPlace(item->Place() + 1);
            }
        }
        RefillTop();
    });
    sequence.Insert(shiftAt, Engine::Tween::Scale(player->Owner(), 1.0f, _scaleDuration));
    _animSequence = sequence;
}

int LeaderboardUI::TopStayingRow() const {
    for (int i = 0; i < _playerItemId - _currentPlayerBoost; ++i) {
        const LeaderboardItem* item = Item(i);
        if (item != nullptr && item->Owner().ActiveSelf()) {
            return i;
        }
    }
    return -1;
}

int LeaderboardUI::RefillStartSlot() const {
    const int top = TopStayingRow();
    return top >= 0 ? FinalSlot(top) - 1 : -1;
}

void LeaderboardUI::RefillTop() {
    // The climb leaves empty slots at the top as many as the rows it pushed out at the bottom:
    // those rows come back there as the next opponents up, so the board stays full.
    int slot = RefillStartSlot();
    int place = 0;
    int score = 0;
    if (const LeaderboardItem* top = Item(TopStayingRow())) {
        place = top->Place() - 1;
        score = top->Score();
    }
    for (int index : _leavingRows) {
        LeaderboardItem* item = Item(index);
        Engine::UI::RectTransform* rect = item != nullptr ? item->RectTransform() : nullptr;
        if (rect == nullptr) {
            continue;
        }
        if (slot < 0 || place <= 0) {
            item->Owner().SetActive(false);
            continue;
        }
        score += Engine::Random::Range(1, 4);
        item->SetPlace(place);
        item->SetNickname(_playersNames->GetRandomName());
        item->SetScore(score);
        rect->SetAnchoredPosition(_placedPositions[static_cast<std::size_t>(slot)]);
        --slot;
        --place;
    }
}

} // namespace UI::Leaderboard
