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

// Copies sample 0, 1 or 2 into the work space, into the first free folder
// named after it ("Shop", "Shop2", "Shop3", ...), so that the shipped sample
// stays as it is; returns the copy's project file. Empty, with nothing left
// behind and the reason in error, when it cannot be copied.
QString copySampleToWorkSpace(int index, const QString &applicationFolder, const QString &workSpace,
                              QString *error = nullptr);
