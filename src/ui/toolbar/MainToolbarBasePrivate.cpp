/*
 * Builds and destroys the toolbar's private state here, where ToolbarCaptureSource is a complete
 * type, as its unique_ptr needs.
 */
#include "ui/toolbar/MainToolbarBasePrivate.h"

#include "ui/toolbar/MainToolbarBaseLayoutParts.h"
#include "ui/toolbar/ToolbarCaptureSource.h"

MainToolbarBasePrivate::MainToolbarBasePrivate(QMutex &courseSessionMutex, clsVellCourseSession *const &courseSession)
    : courseSessionSignals(courseSessionMutex, courseSession)
{
}

MainToolbarBasePrivate::~MainToolbarBasePrivate() = default;
