<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>TForm1</name>
    <message>
        <source>  Управление  4 - фазным  шаговым  двигателем</source>
        <translation>  Управление  4 - фазным  шаговым  двигателем</translation>
    </message>
    <message>
        <source>Частота  импульсов  управления  Гц</source>
        <translation>Частота  импульсов  управления  Гц</translation>
    </message>
    <message>
        <source>Режим</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>СТОП</source>
        <translation>СТОП</translation>
    </message>
    <message>
        <source>Задано                 Фактически</source>
        <translation>Задано                 Фактически</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>+  50  Гц</source>
        <translation>+  50  Гц</translation>
    </message>
    <message>
        <source>-  50  Гц</source>
        <translation>-  50  Гц</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>РАБОТА</source>
        <translation>РАБОТА</translation>
    </message>
</context>
<context>
    <name>stepdrive</name>
    <message>
        <source>The stepper-motor drive of the LPT suite: a 4-phase motor on data bits 0-3, remote lines on the status register.</source>
        <translation>Управление шаговым двигателем из пакета LPT: 4-фазный двигатель на битах 0-3 регистра данных, линии дистанционного управления в регистре состояния.</translation>
    </message>
    <message>
        <source>The port comes from the environment variable LPT_PORT; see lpt-suite(7).</source>
        <translation>Порт задаётся переменной окружения LPT_PORT; см. lpt-suite(7).</translation>
    </message>
</context>
</TS>
