#pragma once
// The win screen's leaderboard: the player among generated opponents, ranked by total kills.
// There is no server: the player's place lives in the profile, and each ShowScores moves it up by
// a few places (no more than the kills of the level just played), rebuilds the rows around the
// player's row and, when the score changed, plays the climb: the rows above slide down past the
// player's row, which counts up to its new place and score. The rows it pushes out under the board
// fade (with a CanvasGroup on the row) and come back at the top as the next opponents up.
//
// The rows are made from _itemPrefab on the first show and reused. Hiding the board mid-climb
// completes the climb at once. Kills count once: a second show before more kills climbs nothing.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "engine/tween/Sequence.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Engine::Data {
class Template;
}
namespace Engine::UI {
class RectTransform;
}

namespace UI::Leaderboard {

class LeaderboardConfig;
class LeaderboardItem;
class PlayersNames;

class LeaderboardUI : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_config", &LeaderboardUI::_config)
            .Field("_playersNames", &LeaderboardUI::_playersNames)
            .Field("_itemsParent", &LeaderboardUI::_itemsParent)
            .Field("_itemsAmount", &LeaderboardUI::_itemsAmount)
            .Field("_itemsBellowPlayer", &LeaderboardUI::_itemsBellowPlayer)
            .Field("_itemPrefab", &LeaderboardUI::_itemPrefab)
            .Field("_topPoint", &LeaderboardUI::_topPoint)
            .Field("_bottomPoint", &LeaderboardUI::_bottomPoint)
            .Field("_spacing", &LeaderboardUI::_spacing)
            .Field("_startDelay", &LeaderboardUI::_startDelay)
            .Field("_itemScale", &LeaderboardUI::_itemScale)
            .Field("_scaleDuration", &LeaderboardUI::_scaleDuration)
            .Field("_firstScrollDuration", &LeaderboardUI::_firstScrollDuration)
            .Field("_secondScrollDuration", &LeaderboardUI::_secondScrollDuration)
            .Field("_fitToParent", &LeaderboardUI::_fitToParent)
            .Field("_visibleRows", &LeaderboardUI::_visibleRows);
    }
    Engine::Result<void> Validate() const;

    // Called by the win screen each time it opens.
    void ShowScores();

    // The rows, top (index 0) to bottom; null where a row was destroyed.
    LeaderboardItem* Item(int index) const;
    int ItemCount() const { return static_cast<int>(_items.size()); }
    int PlayerItemId() const { return _playerItemId; }
    int CurrentPlayerBoost() const { return _currentPlayerBoost; }
    int StartPlace() const { return _startPlace; }
    int FinalPlace() const { return _finalPlace; }
    int StartScore() const { return _startScore; }
    int FinalScore() const { return _finalScore; }
    const Engine::Tween::SequenceHandle& AnimSequence() const { return _animSequence; }
    // Row height plus spacing: one place on the board, in interface units.
    float RowStep() const;

protected:
    void OnDisable() override;

private:
    void CheckPlayerData();
    void CreateItems();
    void PlaceItems();
    void FitItemsToParent();
    void GenerateScores();
    void GenerateScoresBelowPlayer();
    void GenerateScoresAbovePlayer();
    void DetermineEnabledItems();
    void PlayAnimation();
    void RefillTop();
    void FinishAnimation();
    float ItemHeight() const;
    // The top slot of the window of rows the board shows; the slots above it stay faded out.
    int FirstVisibleSlot() const;
    // The slot (row index counted from the top) a row stands in once the climb is over.
    int FinalSlot(int index) const;
    // The top active row the climb doesn't move past the player (-1 if none), and the slot above
    // the one it ends in: where the rows pushed out at the bottom come back.
    int TopStayingRow() const;
    int RefillStartSlot() const;

    const LeaderboardConfig* _config = nullptr;
    const PlayersNames* _playersNames = nullptr;
    Engine::Weak<Engine::UI::RectTransform> _itemsParent;
    int _itemsAmount = 25;
    int _itemsBellowPlayer = 2;
    const Engine::Data::Template* _itemPrefab = nullptr;
    Engine::Weak<Engine::UI::RectTransform> _topPoint; // not used by the placement
    Engine::Weak<Engine::UI::RectTransform> _bottomPoint;
    float _spacing = 5.0f;
    float _startDelay = 0.7f;
    float _itemScale = 1.25f;
    float _scaleDuration = 0.3f;
    float _firstScrollDuration = 0.7f;
    float _secondScrollDuration = 0.2f;
    // Shrinks _itemsParent (about its pivot) so that all rows fit its height on every screen shape,
    // and widens the rows to its width; the rows must then be anchored at its bottom edge.
    bool _fitToParent = false;
    // Shows only the bottom rows of the board, so that they can be big enough to read: the fit
    // makes room for these and the rows above fade out at the window's top edge. 0 shows them all.
    int _visibleRows = 0;

    std::vector<Engine::Weak<LeaderboardItem>> _items;
    // Each row's position as PlaceItems left it.
    std::vector<glm::vec2> _placedPositions;
    // Rows the running climb pushes out under the board.
    std::vector<int> _leavingRows;
    int _playerItemId = 0;
    int _currentPlayerBoost = 0;
    int _startPlace = 0;
    int _finalPlace = 0;
    int _startScore = 0;
    int _finalScore = 0;
    int _shownKillings = -1; // the profile's kills at the last show; -1 before the first
    Engine::Tween::SequenceHandle _animSequence;
};

} // namespace UI::Leaderboard
