#pragma once

namespace ferro::test {

/// Registers the steps that leave the asset pipeline as a new process finds it after each test: the shader library,
/// the browser variant's loader and the skeleton cache empty, and the switches and hooks that tests set as they were.
/// Adds the update's steps too. Harmless to call twice.
void AddAssetsSteps();

}  // namespace ferro::test
