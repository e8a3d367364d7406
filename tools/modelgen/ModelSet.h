#pragma once
// The game's model set: every model's name (written as "<name>.glb" into assets/models) and the
// recipe that builds it.
#include "tools/modelgen/Model.h"
#include "tools/modelgen/Rig.h"

#include <span>
#include <string>
#include <string_view>

namespace ModelGen {

// What recipes read: the engine's rigs.
struct Inputs {
    Rig Humanoid;
    Rig Hands;
};

// Reads the rigs under an asset root; the error names the file.
Engine::Result<Inputs> LoadInputs(const std::string& assetRoot);

struct Recipe {
    std::string_view Name;
    Model (*Build)(const Inputs&);
};

std::span<const Recipe> Recipes();
const Recipe* FindRecipe(std::string_view name);

// Shared by the recipes: a loose piece on its own node under `parent`, its mesh centred on the
// node (so it spins about its middle when it flies off). `geometry` is in the parent's frame.
int AddPiece(Model& model, int parent, const std::string& name, Geometry geometry, int material);
// A node with nothing on it, to group pieces or mark a point.
int AddGroup(Model& model, int parent, const std::string& name, const glm::vec3& position = glm::vec3(0.0f));

// The recipes, one file per family.
Model BuildHumanoid(const Inputs& in);
Model BuildHumanoidHeavy(const Inputs& in);
Model BuildSoul(const Inputs& in);
Model BuildSoulHeavy(const Inputs& in);
Model BuildFinishCharacter(const Inputs& in);
Model BuildHandsDefault(const Inputs& in);
Model BuildHandsElectricity(const Inputs& in);
Model BuildHandsFire(const Inputs& in);
Model BuildHandsWater(const Inputs& in);
Model BuildHandsDark(const Inputs& in);
Model BuildHandsLaser(const Inputs& in);
Model BuildCrate(const Inputs& in);
Model BuildCoinBox(const Inputs& in);
Model BuildBarrel(const Inputs& in);
Model BuildRock(const Inputs& in);
Model BuildHydrant(const Inputs& in);
Model BuildElectricityTower(const Inputs& in);
Model BuildTree(const Inputs& in);
Model BuildBuildingBlock(const Inputs& in);
Model BuildBuildingEntrance(const Inputs& in);
Model BuildBuildingRoof(const Inputs& in);
Model BuildFenceWood(const Inputs& in);
Model BuildFenceMetal(const Inputs& in);
Model BuildCoin(const Inputs& in);

} // namespace ModelGen
