/*
 * Provides the three fixed branding copies for the sign-in, sign-up and reset screens, each with a
 * two-line headline, a paragraph, three feature rows, a row arrangement and a placement. Sign-in
 * and sign-up share the product paragraph while reset has its own, and only sign-in is adaptive.
 */
#include "view/init_screen/branding_copy.h"

namespace {
const QString productParagraph = QStringLiteral(
    "Vandro is a document management application for mobile (Android/iOS) and desktop (Windows/macOS) platforms. "
    "Organize files and folders across multiple use cases with cloud or local storage options.");
} // namespace

BrandingCopy BrandingCopy::signIn()
{
    BrandingCopy copy;
    // The \n gives the headline its two lines.
    copy.headline = QStringLiteral("Organize your files\nacross all devices");
    copy.paragraph = productParagraph;
    // Each entry is icon name, title and description, in the order of Feature's fields.
    copy.features = {
        {QStringLiteral("devices"), QStringLiteral("Cross-Platform"), QStringLiteral("Works on mobile and desktop")},
        {QStringLiteral("cloud_sync"), QStringLiteral("Flexible Storage"), QStringLiteral("Cloud or local storage options")},
        {QStringLiteral("sync"), QStringLiteral("One-Way Sync"), QStringLiteral("Sync from mobile to desktop")},
    };
    // Only sign-in is ContentHigh and adaptive: its dark panel is as tall as its content, and
    // small halves switch it to the dense sizes.
    copy.arrangement = RowArrangement::FillTopAligned;
    copy.placement = Placement::ContentHigh;
    copy.adaptive = true;
    return copy;
}

BrandingCopy BrandingCopy::signUp()
{
    BrandingCopy copy;
    copy.headline = QStringLiteral("Everything you need\nto stay organized");
    copy.paragraph = productParagraph;
    copy.features = {
        {QStringLiteral("folder_star"), QStringLiteral("Multiple Use Cases"),
         QStringLiteral("Patients, Events, Research & more")},
        {QStringLiteral("security"), QStringLiteral("Secure Storage"), QStringLiteral("Your data, your control")},
        {QStringLiteral("bolt_circle"), QStringLiteral("Offline Access"), QStringLiteral("Work without internet")},
    };
    // Sign-up leaves adaptive false, so it keeps the normal sizes at any size of its half.
    copy.arrangement = RowArrangement::NaturalCentred;
    copy.placement = Placement::FullHeight;
    return copy;
}

BrandingCopy BrandingCopy::reset()
{
    BrandingCopy copy;
    copy.headline = QStringLiteral("Secure access\nto your data");
    copy.paragraph = QStringLiteral(
        "Don't worry, it happens to the best of us. We'll help you get back into your account in no time.");
    copy.features = {
        {QStringLiteral("shield"), QStringLiteral("Secure Reset"), QStringLiteral("Encrypted password reset process")},
        {QStringLiteral("timer"), QStringLiteral("Quick Recovery"), QStringLiteral("Get back in within minutes")},
        {QStringLiteral("support_agent"), QStringLiteral("24/7 Support"), QStringLiteral("We're here to help anytime")},
    };
    // Reset restates the defaults for arrangement and placement.
    copy.arrangement = RowArrangement::FillTopAligned;
    copy.placement = Placement::FullHeight;
    return copy;
}
