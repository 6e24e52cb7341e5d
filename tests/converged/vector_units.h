// Runs a check once on each vector unit the engine's lanes were compiled
// for and this processor has, so that the narrower units' code is tested
// on a machine that would pick the widest.
#pragma once

#include <gtest/gtest.h>

#include <hwy/targets.h>

namespace lamso5::converged::testing {

template <typename Check>
void onEveryVectorUnit(Check check) {
  for (const auto target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    SCOPED_TRACE(hwy::TargetName(target));
    check();
  }
  hwy::SetSupportedTargetsForTest(0);
}

}  // namespace lamso5::converged::testing
