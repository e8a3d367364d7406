/*
 * Shows the registered entries in an ImGui window, run once per frame from the Overlay hook. Each
 * open frame goes through RunFrame: toggle, renderer and font set-up, input into ImGui, Build for
 * the layout and callbacks, then the draw. Build also records where the window and entries landed,
 * flipped to a bottom-left origin, and the overlay in Impl uses that rectangle to claim pointers
 * until the next Build. Entries sit in shared slots; a disposed one is first only marked inactive
 * and is swept out when no loop is walking the list.
 */
#include "engine/debugpanel/DebugPanel.h"

#include "engine/core/FrameStage.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/debugpanel/ThreeFingerTap.h"
#include "engine/debugpanel/internal/ImGuiInput.h"
#include "engine/debugpanel/internal/ImGuiRenderer.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <imgui.h>
#include <vector>

namespace Engine::DebugPanel {

namespace {

constexpr const char* WindowTitle = "Debug";
// Text height as a share of the screen's shorter side: readable and big enough to tap on a phone.
constexpr float TextShare = 0.042f;
constexpr float MinTextPixels = 15.0f;
constexpr float MaxTextPixels = 72.0f;
// ImGui's sizes are made for its 13-pixel font.
constexpr float ImGuiBaseText = 13.0f;

} // namespace

// One slot type serves both kinds: IsNumber says which of Button and Number is filled in, and the
// other keeps its defaults.
struct EntrySlot : detail::SlotBase {
    const std::string& Label() const { return IsNumber ? Number.Label : Button.Label; }

    bool IsNumber = false;
    ButtonEntry Button;
    NumberEntry Number;
    // Impl::Frame at the last draw. An entry under a folded category keeps an older number, which
    // tells EntryRect that its rectangle is out of date.
    std::uint64_t DrawnFrame = 0;
    glm::vec2 RectMin{0.0f};
    glm::vec2 RectMax{0.0f};
};

struct Panel::Impl final : Input::IInputOverlay {
    explicit Impl(const Panel& owner) : Owner(owner) {}

    bool ClaimsPointerAt(glm::vec2 screen) const override { return Owner.WindowContains(screen); }
    bool ClaimsKeys() const override { return Owner.IsOpen() && Owner.WantsKeys(); }

    // The panel owns this Impl and can't be copied, so the reference holds for as long as the Impl
    // does.
    const Panel& Owner;
    ImGuiContext* Context = nullptr;
    std::vector<std::shared_ptr<EntrySlot>> Entries;
    // Set when Build meets an inactive slot, so the list is swept after the walk and not during
    // it.
    bool SawRemoved = false;
    // True while Build lays out the window; Add then leaves inactive slots in place, as erasing
    // would shift the indexes Build is using.
    bool Building = false;
    // Categories in the order they first appear; rebuilt when entries change.
    std::vector<std::string> Categories;
    bool CategoriesDirty = true;
    ThreeFingerTap Tap;
    ImGuiInput Feed;
    std::unique_ptr<ImGuiRenderer> Renderer;
    // Stops RunFrame from trying again, and logging the same error, on every open frame.
    bool RendererFailed = false;
    // Starts at zero, which the clamped size never equals, so the first open frame builds the
    // atlas.
    float TextPixels = 0.0f; // of the built font atlas
    std::uint64_t Frame = 0; // open frames run
    bool FontsUploaded = false;
};

Panel& Panel::Get() {
    static Panel panel;
    return panel;
}

// GetIO needs a current context: CreateContext makes the new one current when there was none.
Panel::Panel() : _impl(std::make_unique<Impl>(*this)) {
    IMGUI_CHECKVERSION();
    _impl->Context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written next to the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_IsTouchScreen | ImGuiConfigFlags_NoMouseCursorChange;
    io.BackendPlatformName = "soulhands";
    io.BackendRendererName = "soulhands-gl";
    ImGuiInput::MapKeys(io);
}

// The members go after this body, so the renderer has been told to abandon its GL objects before
// its own destructor runs.
Panel::~Panel() {
    if (_impl->Renderer) {
        _impl->Renderer->Abandon(); // at exit the context is usually gone already
    }
    if (_impl->Context != nullptr) {
        ImGui::DestroyContext(_impl->Context);
    }
}

// The panel is one object for the whole process and may still be open from earlier use, so it is
// closed before it takes part in input.
void Panel::Install(DisposableGroup& lifetime) {
    Panel& panel = Get();
    panel.SetOpen(false);
    Input::SetOverlay(panel._impl.get());
    lifetime.Own(World::AddFrameHook(FrameStage::Overlay, [] { Get().RunFrame(); }));
}

// Sweeps out inactive slots, then appends. While Building it only appends: Build stops at the
// count it took beforehand and holds its own pointer to the slot, so a growing list doesn't
// disturb it.
Subscription Panel::Add(std::shared_ptr<EntrySlot> slot) {
    if (!_impl->Building) {
        std::erase_if(_impl->Entries, [](const std::shared_ptr<EntrySlot>& s) { return !s->Active; });
    }
    _impl->Entries.push_back(slot);
    // Only marks the list stale, since Build may be walking Categories at this moment.
    _impl->CategoriesDirty = true;
    // The panel's list owns the slot; the subscription gets a weak pointer and doesn't keep it
    // alive.
    return Subscription(std::weak_ptr<detail::SlotBase>(slot));
}

Subscription Panel::AddButton(ButtonEntry entry) {
    auto slot = std::make_shared<EntrySlot>();
    slot->Button = std::move(entry);
    return Add(std::move(slot));
}

Subscription Panel::AddNumber(NumberEntry entry) {
    auto slot = std::make_shared<EntrySlot>();
    slot->IsNumber = true;
    slot->Number = std::move(entry);
    return Add(std::move(slot));
}

// Closing empties the window rectangle, gives back text entry if the panel had it, and resets
// ImGui's input so that no key or press is still held on reopening. Opening sets only the flag: no
// pointer is claimed until Build has placed the window.
void Panel::SetOpen(bool open) {
    if (_open == open) {
        return;
    }
    _open = open;
    if (!open) {
        _windowMin = _windowMax = glm::vec2(0.0f);
        if (_wantsKeys) {
            _wantsKeys = false;
            Input::SetTextEntry(false);
        }
        ImGui::SetCurrentContext(_impl->Context);
        _impl->Feed.Reset(ImGui::GetIO());
    }
}

bool Panel::WindowContains(glm::vec2 screen) const {
    // The edges count as inside, so the _open test matters: the empty rectangle of a closed panel
    // would still contain the point (0, 0).
    return _open && screen.x >= _windowMin.x && screen.x <= _windowMax.x && screen.y >= _windowMin.y &&
           screen.y <= _windowMax.y;
}

// With equal labels the entry registered first wins, if it was drawn. On false, min and max are
// left untouched.
bool Panel::EntryRect(std::string_view label, glm::vec2& min, glm::vec2& max) const {
    for (const auto& e : _impl->Entries) {
        if (e->Active && e->DrawnFrame == _impl->Frame && _open && e->Label() == label) {
            min = e->RectMin;
            max = e->RectMax;
            return true;
        }
    }
    return false;
}

bool Panel::CreateRenderer(std::string& error) {
    ImGui::SetCurrentContext(_impl->Context);
    _impl->Renderer = ImGuiRenderer::Create(error);
    // A new renderer counts as having the current atlas; RunFrame clears the flag when it rebuilds
    // the atlas.
    _impl->FontsUploaded = _impl->Renderer != nullptr;
    return _impl->Renderer != nullptr;
}

void Panel::DestroyRenderer() {
    ImGui::SetCurrentContext(_impl->Context);
    _impl->Renderer.reset();
    _impl->FontsUploaded = false;
}

bool Panel::HasRenderer() const {
    return _impl->Renderer != nullptr;
}

void Panel::RunFrame() {
    Impl& m = *_impl;
    ImGui::SetCurrentContext(m.Context);
    const glm::vec2 screen{static_cast<float>(Platform::Screen::Width()),
                           static_cast<float>(Platform::Screen::Height())};
    const float shortSide = std::min(screen.x, screen.y);
    const std::span<const Platform::PointerEvent> pointers = Input::AllPointerEvents();
    // Fed while closed too, since the tap is also what opens the panel. A key and a tap in the
    // same frame toggle once.
    const bool tapped = m.Tap.Feed(pointers, Time::UnscaledTime(), shortSide);
    if (Input::DebugPanelToggled() || tapped) {
        SetOpen(!_open);
    }
    // Cleared before the early return, so a closed panel reports no draw calls.
    _lastDrawCalls = 0;
    if (!_open || screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    // The panel draws wherever the 3D scene draws: a render scene with a renderer means a context.
    if (!m.Renderer && !m.RendererFailed && Render::RenderScene::Get().Renderer() != nullptr) {
        std::string error;
        if (!CreateRenderer(error)) {
            m.RendererFailed = true;
            Log::Error("DebugPanel: the renderer can't start: {}", error);
        }
    }

    ImGuiIO& io = ImGui::GetIO();
    // A shorter side of 1080 gives 45.36, so 45 pixels; 320 gives 13 and is raised to 15; 2000
    // gives 84 and is cut to 72. Rounding also spares an atlas rebuild for small size changes.
    const float textPixels = std::clamp(std::round(shortSide * TextShare), MinTextPixels, MaxTextPixels);
    if (textPixels != m.TextPixels) {
        m.TextPixels = textPixels;
        io.Fonts->Clear();
        const char* font = SH_DEBUG_PANEL_FONT;
        // The error_code overload returns false for a path it can't read instead of throwing,
        // which leads to ImGui's built-in font.
        if (std::error_code ec; std::filesystem::is_regular_file(font, ec)) {
            io.Fonts->AddFontFromFileTTF(font, textPixels);
        } else {
            ImFontConfig config;
            config.SizePixels = textPixels;
            io.Fonts->AddFontDefault(&config);
        }
        io.Fonts->Build();
        ImGuiStyle& style = ImGui::GetStyle();
        // ScaleAllSizes multiplies the sizes it finds, so it must start from a fresh style or each
        // change of text size would add to the last.
        style = ImGuiStyle();
        ImGui::StyleColorsDark(&style);
        style.ScaleAllSizes(textPixels / ImGuiBaseText);
        style.WindowRounding = 0.0f;
        m.FontsUploaded = false;
    }
    if (m.Renderer && !m.FontsUploaded) {
        m.Renderer->UploadFonts();
        m.FontsUploaded = true;
    }

    io.DisplaySize = ImVec2(screen.x, screen.y);
    // ImGui needs a time step above zero, which a frame without elapsed time wouldn't give.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    // Must come before NewFrame, which reads this input. The window test uses the rectangle of the
    // last Build, the one the player saw when pressing.
    m.Feed.Apply(io, pointers, Input::KeyEvents(), Input::TextInput(), screen.y,
                 [this](glm::vec2 p) { return WindowContains(p); });
    ImGui::NewFrame();
    // Raised before Build, which stamps the new number on each slot it draws.
    ++m.Frame;
    Build();
    ImGui::Render();
    if (_wantsKeys != io.WantTextInput) {
        _wantsKeys = io.WantTextInput;
        Input::SetTextEntry(_wantsKeys);
    }
    if (m.Renderer) {
        _lastDrawCalls = m.Renderer->Draw(*ImGui::GetDrawData());
    }
}

void Panel::Build() {
    Impl& m = *_impl;
    // Entries in categories World, Player, World give the list World, Player; a category whose
    // entries are all inactive gets no header.
    if (m.CategoriesDirty) {
        m.Categories.clear();
        for (const auto& e : m.Entries) {
            const std::string& category = e->IsNumber ? e->Number.Category : e->Button.Category;
            if (e->Active &&
                std::find(m.Categories.begin(), m.Categories.end(), category) == m.Categories.end()) {
                m.Categories.push_back(category);
            }
        }
        m.CategoriesDirty = false;
    }
    const ImGuiIO& io = ImGui::GetIO();
    // Across the top of the safe area (clear of a notch), at most three quarters of its height.
    Platform::ScreenRect safe = Platform::Screen::SafeArea();
    if (safe.Width <= 0.0f || safe.Height <= 0.0f) {
        safe = {0.0f, 0.0f, io.DisplaySize.x, io.DisplaySize.y};
    }
    const float margin = ImGui::GetStyle().WindowPadding.x;
    const float width = std::max(safe.Width - 2.0f * margin, 1.0f);
    // With a display 1000 high and a safe area from 20 to 920, the window starts 80 below the top,
    // plus the margin.
    const float top = io.DisplaySize.y - (safe.Y + safe.Height); // ImGui counts from the top
    ImGui::SetNextWindowPos(ImVec2(safe.X + margin, top + margin), ImGuiCond_Always);
    // Equal minimum and maximum fix the width, while auto-resize picks the height up to the limit.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, safe.Height * 0.75f));
    // ImGui clears this when the close button is pressed. It is acted on after End, so the
    // rectangle stored below can't overwrite the one SetOpen empties.
    bool open = true;
    m.Building = true;
    if (ImGui::Begin(WindowTitle, &open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoMove)) {
        if (m.Categories.empty()) {
            ImGui::TextDisabled("No entries");
        }
        // Entries added by a callback show next frame; the list may grow while it is walked.
        const std::size_t count = m.Entries.size();
        for (const std::string& category : m.Categories) {
            if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                continue;
            }
            int column = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const std::shared_ptr<EntrySlot> slot = m.Entries[i]; // kept alive through its callback
                if (!slot->Active) {
                    m.SawRemoved = true;
                    continue;
                }
                if ((slot->IsNumber ? slot->Number.Category : slot->Button.Category) != category) {
                    continue;
                }
                // ImGui tells widgets apart by label and ID stack, so the index lets two entries
                // share a label.
                ImGui::PushID(static_cast<int>(i));
                if (slot->IsNumber) {
                    // A number fills its own row, so the next button starts a new one on the left.
                    column = 0;
                    NumberEntry& n = slot->Number;
                    double value = n.Get ? n.Get() : 0.0;
                    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
                    if (ImGui::InputScalar(n.Label.c_str(), ImGuiDataType_Double, &value, &n.Step, &n.Step,
                                           "%.0f") &&
                        n.Set) {
                        // With a range of 0 to 10, 12.6 rounds to 13 and is clamped to 10. NaN
                        // would pass through clamp unchanged, so it becomes Min.
                        n.Set(std::isnan(value) ? n.Min : std::clamp(std::round(value), n.Min, n.Max));
                    }
                } else {
                    // Two buttons to a row: wide targets for a thumb.
                    if (column == 1) {
                        ImGui::SameLine();
                    }
                    const float avail = ImGui::GetContentRegionAvail().x;
                    // With 408 pixels free and a spacing of 8, the first button gets 200 and the
                    // second takes the 200 left.
                    const float half = column == 1 ? avail : (avail - ImGui::GetStyle().ItemSpacing.x) * 0.5f;
                    if (ImGui::Button(slot->Button.Label.c_str(), ImVec2(half, 0.0f)) && slot->Button.Press) {
                        slot->Button.Press();
                    }
                    column = 1 - column;
                }
                // Refers to the last widget, so it is read before another is drawn. On a display
                // 1000 high, an item from 100 to 150 below the top is stored as 850 to 900.
                const ImVec2 itemMin = ImGui::GetItemRectMin();
                const ImVec2 itemMax = ImGui::GetItemRectMax();
                slot->DrawnFrame = m.Frame;
                slot->RectMin = {itemMin.x, io.DisplaySize.y - itemMax.y};
                slot->RectMax = {itemMax.x, io.DisplaySize.y - itemMin.y};
                ImGui::PopID();
            }
        }
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        _windowMin = {pos.x, io.DisplaySize.y - (pos.y + size.y)};
        _windowMax = {pos.x + size.x, io.DisplaySize.y - pos.y};
    }
    // ImGui wants End after every Begin, even one that returned false.
    ImGui::End();
    m.Building = false;
    if (m.SawRemoved) {
        std::erase_if(m.Entries, [](const std::shared_ptr<EntrySlot>& s) { return !s->Active; });
        m.SawRemoved = false;
        // The sweep may have taken the last entry of a category, whose header must then go.
        m.CategoriesDirty = true;
    }
    if (!open) {
        SetOpen(false);
    }
}

} // namespace Engine::DebugPanel
