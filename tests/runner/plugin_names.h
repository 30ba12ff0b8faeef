/*
 * The channel names that the window and registration tests compare against registeredNames().
 * Because QStringList equality is element by element, the order here must match the order in which
 * the runner registers the plug-ins.
 */
#pragma once

#include <QStringList>

// Every platform plug-in's channel, in the order the runner registers them.
inline QStringList expectedPluginNames()
{
    return {
        "audio_session",      "network_connectivity", "device_information", "file_picker",
        "file_selector",      "firebase_app_check",   "firebase_auth",      "firebase_core",
        "firebase_database",  "firebase_storage",     "image_compression",  "secure_storage",
        "audio_playback",     "network_information",  "standard_directories", "audio_recording",
        "sharing",            "preferences",          "sqlite",             "url_launcher",
        "video_compression",
    };
}
