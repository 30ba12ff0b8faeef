/*
 * Builds the Wi-Fi tab's folder card and keeps its chips in step with the patient list.
 * setPatients rebuilds the chips only when the list changes, then marks each chip selected by name
 * and rewrites the count. The buttons and chip clicks only call the Actions callbacks, so a change
 * of selection appears when the owner calls setPatients again.
 */
#include "view/sync/folders_card.h"

#include "view/sync/patient_chip.h"
#include "widgets/action_button.h"
#include "widgets/flow_layout.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Compares in order and only by name and file count: the same patients in another order count as
// different and cause a rebuild.
bool samePatients(const QList<WifiPatient> &a, const QList<WifiPatient> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].fileCount != b[i].fileCount)
            return false;
    }
    return true;
}

const ActionButton::Look textLook{.fill = Qt::white, .outline = PanelStyle::line, .text = PanelStyle::ink};

} // namespace

FoldersCard::FoldersCard(Actions actions, QWidget *parent)
    : RoundedPanel(parent)
    , m_actions(std::move(actions))
    , m_count(makePlainLabel(QString(), 14, 600, PanelStyle::ink, nullptr))
    , m_selectAll(new ActionButton(QStringLiteral("Select All"), QIcon(), textLook, [this] { m_actions.selectAll(); }))
    , m_clear(new ActionButton(QStringLiteral("Clear"), QIcon(), textLook, [this] { m_actions.clear(); }))
    , m_chipArea(new QWidget)
    , m_chips(new FlowLayout(10, 10, m_chipArea))
{
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(m_count, 1);
    header->addWidget(m_selectAll);
    header->addWidget(m_clear);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);
    column->addLayout(header);
    column->addWidget(m_chipArea);
    // Starts empty, showing "0 of 0 selected".
    setPatients({}, {});
}

void FoldersCard::setPatients(const QList<WifiPatient> &patients, const QStringList &selected)
{
    // The chip-count check also forces a rebuild when the layout holds a different number of items
    // than the list.
    if (!samePatients(patients, m_patients) || m_chips->count() != patients.size()) {
        m_patients = patients;
        m_chips->clear();
        for (const WifiPatient &patient : patients) {
            auto *chip = new PatientChip(patient.name, patient.fileCount);
            const QString name = patient.name;
            // The name is captured by value, so each chip toggles its own patient even after the
            // list is replaced.
            connect(chip, &QAbstractButton::clicked, this, [this, name] { m_actions.toggle(name); });
            m_chips->addWidget(chip);
        }
    }
    // Selection is matched by name, so chips of one name turn on and off together. Example:
    // patients A and B with selected [B] gives B checked and "1 of 2 selected".
    for (PatientChip *chip : chips())
        chip->setSelected(selected.contains(chip->name()));
    m_count->setText(QStringLiteral("%1 of %2 selected").arg(selected.size()).arg(patients.size()));
}

QString FoldersCard::countText() const
{
    return m_count->text();
}

QList<PatientChip *> FoldersCard::chips() const
{
    QList<PatientChip *> shown;
    // The cast skips any layout item that is not a chip.
    for (int i = 0; i < m_chips->count(); ++i) {
        if (auto *chip = qobject_cast<PatientChip *>(m_chips->itemAt(i)->widget()))
            shown.append(chip);
    }
    return shown;
}
