<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TForm1</name>
    <message>
        <source>Закрыть прессформу</source>
        <translation>Close the mould</translation>
    </message>
    <message>
        <source>Открыть прессформу</source>
        <translation>Open the mould</translation>
    </message>
    <message>
        <source>Шнек на впрыск</source>
        <translation>Screw forward</translation>
    </message>
    <message>
        <source>Отвод шнека</source>
        <translation>Screw back</translation>
    </message>
    <message>
        <source>Выталкиватель в работе</source>
        <translation>Ejector running</translation>
    </message>
    <message>
        <source>Впрыск / пластификация</source>
        <translation>Injection / plasticizing</translation>
    </message>
    <message>
        <source>                                    Мнемосхема   работы  ТПА   ORVELA  170         V 1.0   (Demo)</source>
        <translation>                                    Mimic   of the  injection moulding machine   ORVELA  170         V 1.0   (Demo)</translation>
    </message>
    <message>
        <source>Сопло &lt;-</source>
        <translation>Nozzle &lt;-</translation>
    </message>
    <message>
        <source>Сопло -&gt;</source>
        <translation>Nozzle -&gt;</translation>
    </message>
    <message>
        <source>Форма -&gt;</source>
        <translation>Mould -&gt;</translation>
    </message>
    <message>
        <source>Форма &lt;-</source>
        <translation>Mould &lt;-</translation>
    </message>
    <message>
        <source>Толкат.</source>
        <translation>Eject</translation>
    </message>
    <message>
        <source>Цикл</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Впрыск</source>
        <translation>Inject</translation>
    </message>
    <message>
        <source>Закрыть программу</source>
        <translation>Close program</translation>
    </message>
</context>
<context>
    <name>orvela</name>
    <message>
        <source>The moulding-machine mimic of the LPT suite: an animated ORVELA 170 injection-moulding machine.</source>
        <translation>The moulding-machine mimic of the LPT suite: an animated ORVELA 170 injection-moulding machine.</translation>
    </message>
</context>
</TS>
