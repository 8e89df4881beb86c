// The sample projects that come with the program, each in its own folder
// under "sample" beside the program. The third, a web-map demonstration, has
// a place on the start page but is not shipped.
#pragma once

#include <QString>

struct SampleProject
{
    const char *name;     // as the start page shows it
    const char *folder;   // under "sample"
    const char *fileName; // the project file inside the folder
};

inline constexpr int sampleProjectCount = 3;
extern const SampleProject sampleProjects[sampleProjectCount];

// The folder of the samples: "sample" in the given application folder.
QString sampleFolder(const QString &applicationFolder);
// The full path of sample 0, 1 or 2's project file, with native separators.
QString sampleProjectPath(int index, const QString &applicationFolder);
