#include "foundation/VectorDispatch.h"

namespace VornakDSP
{
namespace
{
// Built before any code runs (its mask starts at 1, the tables' first entry).
hwy::ChosenTarget unchosen;

struct PointAtLibrary
{
    PointAtLibrary() noexcept { chosenBuild = &hwy::GetChosenTarget(); }
};
} // namespace

hwy::ChosenTarget* chosenBuild = &unchosen;

namespace
{
const PointAtLibrary pointAtLibrary; // after chosenBuild's constant start, which it replaces
} // namespace
} // namespace VornakDSP
