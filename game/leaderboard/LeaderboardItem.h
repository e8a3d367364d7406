#pragma once
// One row of the leaderboard: place, name and score texts and a normal or highlighted background.
// Animate counts place and score from one value to another over a duration, in the update pass.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"

#include <string>

namespace Engine::UI {
class RectTransform;
class Text;
} // namespace Engine::UI

namespace UI::Leaderboard {

class LeaderboardItem : public Engine::Component, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_placeText", &LeaderboardItem::_placeText)
            .Field("_nameText", &LeaderboardItem::_nameText)
            .Field("_scoreText", &LeaderboardItem::_scoreText)
            .Field("_normalState", &LeaderboardItem::_normalState)
            .Field("_highlightState", &LeaderboardItem::_highlightState)
            .Field("_rectTransform", &LeaderboardItem::_rectTransform);
    }
    Engine::Result<void> Validate() const;

    Engine::UI::RectTransform* RectTransform() const;

    int Place() const { return _place; }
    void SetPlace(int place);
    // The name text's current text.
    const std::string& Nickname() const;
    void SetNickname(const std::string& nickname);
    int Score() const { return _score; }
    void SetScore(int score);

    // Counts place and score from start to end over `duration` seconds of update-system time.
    // A row that is not live jumps to the end values: nothing would count it there.
    void Animate(int startPlace, int endPlace, int startScore, int endScore, float duration);
    bool IsCounting() const { return _counting; }
    // Ends a running count at its end values.
    void FinishAnimation();
    void ToggleHighlight(bool state);

    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;

private:
    void ShowCount(float a);
    void StopCounting();

    Engine::Weak<Engine::UI::Text> _placeText;
    Engine::Weak<Engine::UI::Text> _nameText;
    Engine::Weak<Engine::UI::Text> _scoreText;
    Engine::Weak<Engine::GameObject> _normalState;
    Engine::Weak<Engine::GameObject> _highlightState;
    Engine::Weak<Engine::UI::RectTransform> _rectTransform;

    int _place = 9999;
    std::string _nickname = "player";
    int _score = 999;

    float _startAnimTime = 0.0f;
    float _duration = 0.0f;
    float _startPlace = 0.0f;
    float _endPlace = 0.0f;
    float _startScore = 0.0f;
    float _endScore = 0.0f;
    bool _counting = false;
};

} // namespace UI::Leaderboard
