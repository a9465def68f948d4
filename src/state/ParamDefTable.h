#pragma once

#include "state/ParamDef.h"

#include <vector>

namespace vlmr
{

// The plug-in's fixed parameter vocabulary: 36 host parameters and 8 dynamic types.
std::vector<ParamDef> make_param_def_table();

} // namespace vlmr
