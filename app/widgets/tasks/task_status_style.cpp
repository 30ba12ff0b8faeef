/*
 * Maps each task state to the colour, the icon name and the label text shown for it, in one
 * lookup.
 */
#include "widgets/tasks/task_status_style.h"

#include "widgets/tasks/task_panel_palette.h"

TaskStatusStyle TaskStatusStyle::of(TaskStatus status)
{
    switch (status) {
    case TaskStatus::pending:
        return {TaskPanelPalette::amber, QStringLiteral("clock"), QStringLiteral("Waiting...")};
    case TaskStatus::inProgress:
        return {TaskPanelPalette::indigo, QStringLiteral("sync"), QStringLiteral("Transferring...")};
    case TaskStatus::completed:
        return {TaskPanelPalette::green, QStringLiteral("check_circle"), QStringLiteral("Completed")};
    case TaskStatus::failed:
        return {TaskPanelPalette::red, QStringLiteral("error"), QStringLiteral("Failed")};
    }
    // Reached only for a value outside the four listed states; it gives a style with a default
    // colour and empty strings.
    return {};
}
