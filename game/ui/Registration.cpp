/*
 * Ties each interface component class to the text name under which the data registry knows it.
 */
#include "game/ui/Registration.h"

#include "engine/data/Registry.h"
#include "game/audio/AudioEvent.h"
#include "game/ui/ABCanvasFader.h"
#include "game/ui/ABCurveRotatorZ.h"
#include "game/ui/ButtonFeedback.h"
#include "game/ui/EventSystemCreator.h"
#include "game/ui/FlightCoin.h"
#include "game/ui/FlightCoinFX.h"
#include "game/ui/LevelProgressBarSingle.h"
#include "game/ui/PauseTweenersOnState.h"
#include "game/ui/ProgressBarMultiSegmentUI.h"
#include "game/ui/ProgressBarSegment.h"
#include "game/ui/ProgressBarUI.h"
#include "game/ui/SoftCurrencyPanel.h"
#include "game/ui/SplashScreenBlocker.h"
#include "game/ui/TrackTargetUI.h"
#include "game/ui/TweenWhileTweening.h"

namespace UI {

// Each string equals its class name without the namespace, and renaming one side does not change
// the other. Tweener and ABTweener are not listed: they have pure virtual methods, so no object
// can be made of them directly.
void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterComponent<ABCurveRotatorZ>("ABCurveRotatorZ");
    Registry::RegisterComponent<ABCanvasFader>("ABCanvasFader");
    Registry::RegisterComponent<TweenWhileTweening>("TweenWhileTweening");
    Registry::RegisterComponent<TrackTargetUI>("TrackTargetUI");
    Registry::RegisterComponent<SplashScreenBlocker>("SplashScreenBlocker");
    Registry::RegisterComponent<EventSystemCreator>("EventSystemCreator");
    Registry::RegisterComponent<ProgressBarUI>("ProgressBarUI");
    Registry::RegisterComponent<LevelProgressBarSingle>("LevelProgressBarSingle");
    Registry::RegisterComponent<ProgressBarSegment>("ProgressBarSegment");
    Registry::RegisterComponent<ProgressBarMultiSegmentUI>("ProgressBarMultiSegmentUI");
    Registry::RegisterComponent<PauseTweenersOnState>("PauseTweenersOnState");
    Registry::RegisterComponent<SoftCurrencyPanel>("SoftCurrencyPanel");
    // FlightCoinFX takes its coins from a template by the FlightCoin type, so the burst and its
    // coin are separate components with an entry each.
    Registry::RegisterComponent<FlightCoin>("FlightCoin");
    Registry::RegisterComponent<FlightCoinFX>("FlightCoinFX");
    // ButtonFeedback.h only forward-declares the type of _clickSound; including AudioEvent.h above
    // makes it complete where this template is instantiated.
    Registry::RegisterComponent<ButtonFeedback>("ButtonFeedback");
}

} // namespace UI
