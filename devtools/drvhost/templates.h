// Screenshots of the dialog templates (drvhost templates --screenshots DIR).
#pragma once

#include <string>

// Saves every template of the build's resource library as DIR/<id>-<name>.png;
// 0 when all were saved, 1 on failures, 2 on a bad argument.
int TemplateScreenshots(const std::wstring& dir, const std::wstring& build, const std::wstring& programDir);
