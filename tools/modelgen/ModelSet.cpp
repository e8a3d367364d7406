/*
 * Ties model names to the functions that build them, loads the rigs those functions take, and
 * gives them helpers for adding nodes. LoadInputs comes first, as each recipe's Build needs its
 * result; if either rig fails to load, the error is passed on and no Inputs is made. The recipe
 * table is fixed at compile time, and both Recipes and FindRecipe hand out views of it that stay
 * valid for the whole run.
 */
#include "tools/modelgen/ModelSet.h"

#include "tools/modelgen/Quantize.h"

#include <array>

namespace ModelGen {

namespace {

// The count must match the list: if it were larger, the spare entries would have an empty name and
// a null Build.
constexpr std::array<Recipe, 24> AllRecipes{{
    {"Humanoid", BuildHumanoid},
    {"HumanoidHeavy", BuildHumanoidHeavy},
    {"Soul", BuildSoul},
    {"SoulHeavy", BuildSoulHeavy},
    {"FinishCharacter", BuildFinishCharacter},
    {"HandsDefault", BuildHandsDefault},
    {"HandsElectricity", BuildHandsElectricity},
    {"HandsFire", BuildHandsFire},
    {"HandsWater", BuildHandsWater},
    {"HandsDark", BuildHandsDark},
    {"HandsLaser", BuildHandsLaser},
    {"Crate", BuildCrate},
    {"CoinBox", BuildCoinBox},
    {"Barrel", BuildBarrel},
    {"Rock", BuildRock},
    {"Hydrant", BuildHydrant},
    {"ElectricityTower", BuildElectricityTower},
    {"Tree", BuildTree},
    {"BuildingBlock", BuildBuildingBlock},
    {"BuildingEntrance", BuildBuildingEntrance},
    {"BuildingRoof", BuildBuildingRoof},
    {"FenceWood", BuildFenceWood},
    {"FenceMetal", BuildFenceMetal},
    {"Coin", BuildCoin},
}};

} // namespace

Engine::Result<Inputs> LoadInputs(const std::string& assetRoot) {
    Engine::Result<Rig> humanoid = LoadRig(assetRoot + "/animation/humanoid/Humanoid.rig.json");
    if (!humanoid) {
        return Engine::Result<Inputs>::Failure(humanoid.Error());
    }
    Engine::Result<Rig> hands = LoadRig(assetRoot + "/animation/hands/Hands.rig.json");
    if (!hands) {
        return Engine::Result<Inputs>::Failure(hands.Error());
    }
    return Engine::Result<Inputs>::Success(Inputs{std::move(humanoid.Value()), std::move(hands.Value())});
}

std::span<const Recipe> Recipes() {
    return AllRecipes;
}

const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& recipe : AllRecipes) {
        if (recipe.Name == name) {
            return &recipe;
        }
    }
    return nullptr;
}

int AddPiece(Model& model, int parent, const std::string& name, Geometry geometry, int material) {
    // The mesh is moved back by the same snapped centre that the node moves forward, so the piece
    // stays where it was drawn.
    const glm::vec3 centre = SnapPosition((geometry.BoundsMin() + geometry.BoundsMax()) * 0.5f);
    geometry.Translate(-centre);
    const int mesh = model.AddMesh(name, std::move(geometry), material);
    Node node;
    node.Name = name;
    node.Parent = parent;
    node.Translation = centre;
    node.MeshIndex = mesh;
    return model.AddNode(std::move(node));
}

int AddGroup(Model& model, int parent, const std::string& name, const glm::vec3& position) {
    Node node;
    node.Name = name;
    node.Parent = parent;
    node.Translation = position;
    return model.AddNode(std::move(node));
}

} // namespace ModelGen
