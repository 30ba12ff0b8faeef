#pragma once

#include "widgets/rounded_panel.h"
#include "wifi_sync/wifi_patient.h"

#include <QList>
#include <QStringList>

#include <functional>

class FlowLayout;
class PatientChip;
class QLabel;

// The Wi-Fi tab's patient folders (`_buildFoldersCard`): "<selected> of
// <total> selected", "Select All" and "Clear", and one chip per patient
// folder the phone offers. Chips of the same name share their selection.
class FoldersCard : public RoundedPanel {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString &name)> toggle;
        std::function<void()> selectAll;
        std::function<void()> clear;
    };

    explicit FoldersCard(Actions actions, QWidget *parent = nullptr);

    void setPatients(const QList<WifiPatient> &patients, const QStringList &selected);

    QString countText() const;
    QList<PatientChip *> chips() const;
    QWidget *selectAllButton() const { return m_selectAll; }
    QWidget *clearButton() const { return m_clear; }

private:
    Actions m_actions;
    QLabel *m_count;
    QWidget *m_selectAll;
    QWidget *m_clear;
    QWidget *m_chipArea;
    FlowLayout *m_chips;
    QList<WifiPatient> m_patients;
};
